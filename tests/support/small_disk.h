// A small file system of its own (tmpfs) that a test fills up, to see what a full disk does to a
// write. Mounting one needs root, as in CI; elsewhere ok() is false and the test skips.
#pragma once

#include <sys/mount.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

class SmallDisk {
 public:
  explicit SmallDisk(std::filesystem::path where, size_t bytes = size_t{64} * 1024) : where_(std::move(where)) {
    std::filesystem::create_directories(where_);
    mounted_ = ::mount("tmpfs", where_.c_str(), "tmpfs", 0, ("size=" + std::to_string(bytes)).c_str()) == 0;
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(where_.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool ok() const { return mounted_; }
  const std::filesystem::path& path() const { return where_; }
  /// Takes every free byte with a filler file.
  void Fill() {
    std::ofstream out(where_ / "filler", std::ios::binary | std::ios::app);
    const std::string block(512, 'f');
    while (out.write(block.data(), static_cast<std::streamsize>(block.size())) && out.flush()) {
    }
    // The stream keeps what did not fit: let it go without another try.
    out.clear();
  }
  /// Gives the filler's room back.
  void Free() {
    std::error_code ec;
    std::filesystem::remove(where_ / "filler", ec);
  }

 private:
  std::filesystem::path where_;
  bool mounted_ = false;
};
