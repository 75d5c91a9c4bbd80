// A contact sheet: small pictures of chosen frames laid out in a grid, written as one PNG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace playtest {

class ContactSheet {
 public:
  static constexpr int kColumns = 4;
  static constexpr int kMaxPictures = 24;
  /// Adds a frame (straight RGBA8, bottom row first), shrunk by `shrink`.
  void Add(const std::vector<uint8_t>& rgba, int width, int height, int shrink = 3);
  bool full() const { return static_cast<int>(pictures_.size()) >= kMaxPictures; }
  size_t count() const { return pictures_.size(); }
  bool Write(const std::string& file) const;

 private:
  struct Picture {
    int width, height;
    std::vector<uint8_t> rgba;
  };
  std::vector<Picture> pictures_;
};

}  // namespace playtest
