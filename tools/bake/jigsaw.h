// Jigsaw cutting: interlocking pieces of a picture, with their home positions and outlines.
#pragma once

#include <string>
#include <vector>

#include "image.h"
#include "picture.h"

namespace bake {

struct JigsawSpec {
  std::string picture;  // a baked picture path
  int cols = 2;
  int rows = 2;
  unsigned seed = 1;
};

struct JigsawPiece {
  int col = 0;
  int row = 0;
  int x = 0;  // the piece's rectangle in the picture's pixels, from the top left
  int y = 0;
  Image image;    // the piece, cut from the picture
  Image outline;  // its place on the board, same rectangle
};

/// Cuts `picture` into cols x rows pieces. Tabs and blanks follow from the seed. The pieces'
/// alphas add up to the picture's alpha exactly, pixel by pixel.
std::vector<JigsawPiece> CutJigsaw(const Image& picture, const JigsawSpec& spec, int ppu);

/// Bakes `content/<source>` (such as "jigsaw/farm.json").
void BakeJigsaw(Context& context, const std::string& source);

}  // namespace bake
