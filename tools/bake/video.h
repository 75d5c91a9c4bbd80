// Baking video: a scripted animation of SVG layers, drawn frame by frame and encoded as Ogg
// Theora with a Vorbis sound track.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "loudness.h"
#include "picture.h"

namespace bake {

/// One key of a layer: at time `t` seconds, the layer's pivot is at (x, y) units from the frame's
/// centre (y up), scaled, rotated (degrees, anticlockwise) and faded.
struct VideoKey {
  double t = 0, x = 0, y = 0, scale = 1, rotate = 0, opacity = 1;
};

/// The layer's placement at time `t`: eased in and out between keys, held outside them.
VideoKey KeyAt(const std::vector<VideoKey>& keys, double t);

/// Frames drawn one at a time (a video does not fit in memory): `draw(i)` gives frame i as
/// straight RGBA of the given size (even width and height).
struct VideoFrames {
  int width = 0;
  int height = 0;
  int fps = 30;
  int count = 0;
  std::function<Image(int)> draw;
};

/// Writes Ogg Theora (and Vorbis when `audio` has samples) to `path`.
void EncodeVideo(const std::filesystem::path& source, const VideoFrames& video, const Audio& audio,
                 const std::filesystem::path& path);

/// Bakes `content/<source>` (such as "video/intro.json") into `video/<name>.ogv`.
void BakeVideo(Context& context, const std::string& source, const std::filesystem::path& cache);

}  // namespace bake
