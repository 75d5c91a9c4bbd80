// Small measuring aids of the benchmark: a stopwatch, percentiles and the process's memory.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace bench {

class Stopwatch {
 public:
  Stopwatch() : start_(std::chrono::steady_clock::now()) {}
  double Seconds() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count(); }
  double Milliseconds() const { return Seconds() * 1000; }

 private:
  std::chrono::steady_clock::time_point start_;
};

/// CPU seconds the whole process has used so far, all its threads (the GL driver's own included).
double ProcessCpuSeconds();

/// The value below which `fraction` of the samples lie (nearest rank); 0 for no samples.
double Percentile(std::vector<double> samples, double fraction);

/// Resident memory now and its peak since the last `ResetPeakMemory`, in MB (millions of bytes;
/// Linux /proc).
double ResidentMemory();
double PeakMemory();
/// Memory the process's allocator has handed out and not yet been given back, in MB: what the
/// program holds, without what the allocator keeps for later.
double AllocatedMemory();
/// Starts a new peak; where the kernel cannot, the peak stays the process's own.
void ResetPeakMemory();

/// Bytes in all regular files below `folder`.
uint64_t FolderBytes(const std::filesystem::path& folder);

}  // namespace bench
