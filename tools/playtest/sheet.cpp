/*
 * Shrinks frames as they arrive, keeping only the small copies in memory, then lays them out in
 * order of arrival on a white grid and hands that to the PNG writer.
 */
#include "sheet.h"

#include <algorithm>

#include "platform/display.h"

namespace playtest {

void ContactSheet::Add(const std::vector<uint8_t>& rgba, int width, int height, int shrink) {
  // Once the sheet is full, further frames are dropped silently, so the earliest ones are kept.
  if (full() || width <= 0 || height <= 0) return;
  // Integer division drops leftover pixels: 1000 x 700 shrunk by 3 gives 333 x 233, losing the
  // last column and the top row.
  Picture p{width / shrink, height / shrink, {}};
  p.rgba.assign(static_cast<size_t>(p.width) * p.height * 4, 0);
  // Box filter: each output pixel is the mean of a shrink x shrink block.
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      for (int c = 0; c < 4; ++c) {
        int sum = 0;
        for (int dy = 0; dy < shrink; ++dy)
          for (int dx = 0; dx < shrink; ++dx)
            sum += rgba[(static_cast<size_t>(y * shrink + dy) * width + (x * shrink + dx)) * 4 + c];
        p.rgba[(static_cast<size_t>(y) * p.width + x) * 4 + c] = static_cast<uint8_t>(sum / (shrink * shrink));
      }
  pictures_.push_back(std::move(p));
}

bool ContactSheet::Write(const std::string& file) const {
  if (pictures_.empty()) return false;
  constexpr int kGap = 6;
  // The first picture sets the cell size for the whole sheet.
  const int cw = pictures_.front().width, ch = pictures_.front().height;
  const int columns = std::min<int>(kColumns, static_cast<int>(pictures_.size()));
  // Rounds up, so 5 pictures take (5 + 3) / 4 = 2 rows.
  const int rows = (static_cast<int>(pictures_.size()) + kColumns - 1) / kColumns;
  const int w = columns * cw + (columns + 1) * kGap, h = rows * ch + (rows + 1) * kGap;
  std::vector<uint8_t> out(static_cast<size_t>(w) * h * 4, 255);
  for (size_t i = 0; i < pictures_.size(); ++i) {
    const Picture& p = pictures_[i];
    const int col = static_cast<int>(i) % kColumns;
    const int row = rows - 1 - static_cast<int>(i) / kColumns;  // bottom row first in memory: first picture on top
    const int ox = kGap + col * (cw + kGap), oy = kGap + row * (ch + kGap);
    // A larger picture is cropped to its cell, keeping its lower left part, so that it cannot
    // overwrite its neighbours; a smaller one leaves white.
    for (int y = 0; y < std::min(ch, p.height); ++y)
      std::copy_n(&p.rgba[static_cast<size_t>(y) * p.width * 4], std::min(cw, p.width) * 4,
                  &out[(static_cast<size_t>(oy + y) * w + ox) * 4]);
  }
  return platform::WritePng(file, w, h, out);
}

}  // namespace playtest
