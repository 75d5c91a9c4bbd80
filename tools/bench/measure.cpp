/*
 * Takes its figures from the C library's clocks and allocator and from Linux /proc. The kernel
 * keeps the peak, so ResetPeakMemory has to run before the work that PeakMemory is to measure.
 */
#include "measure.h"

#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>

namespace bench {
namespace {

constexpr double kBytesPerMB = 1e6;

/// A "Vm...:   1234 kB" line of /proc/self/status (kB there are 1024 bytes), in MB.
double StatusField(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  // stod skips the padding after the colon and stops at " kB".
  while (std::getline(status, line))
    if (line.starts_with(field + ":")) return std::stod(line.substr(field.size() + 1)) * 1024.0 / kBytesPerMB;
  return 0;
}

}  // namespace

double ProcessCpuSeconds() {
  timespec t{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double Percentile(std::vector<double> samples, double fraction) {
  if (samples.empty()) return 0;
  std::sort(samples.begin(), samples.end());
  const auto rank = static_cast<size_t>(std::ceil(fraction * static_cast<double>(samples.size())));
  // Ten samples at 0.95 give rank ceil(9.5) = 10, index 9; fraction 0 gives rank 0, raised to 1 so
  // that the index cannot wrap.
  return samples[std::clamp<size_t>(rank, 1, samples.size()) - 1];
}

double ResidentMemory() { return StatusField("VmRSS"); }
double PeakMemory() { return StatusField("VmHWM"); }

double AllocatedMemory() {
  const struct mallinfo2 info = ::mallinfo2();
  // Large blocks that malloc maps on their own are counted only in hblkhd.
  return static_cast<double>(info.uordblks + info.hblkhd) / kBytesPerMB;
}

void ResetPeakMemory() {
  std::ofstream clear("/proc/self/clear_refs");
  // Writing 5 sets VmHWM back to the current VmRSS; if the open failed, the write does nothing.
  clear << "5";
}

uint64_t FolderBytes(const std::filesystem::path& folder) {
  uint64_t bytes = 0;
  std::error_code ec;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ec))
    if (entry.is_regular_file(ec)) bytes += entry.file_size(ec);
  return bytes;
}

}  // namespace bench
