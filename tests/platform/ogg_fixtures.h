// Small Ogg files made in memory for the decoder tests: Vorbis sounds and Theora videos.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace fixtures {

/// Interleaved samples in -1 to 1 as an Ogg Vorbis stream.
std::vector<uint8_t> EncodeVorbis(const std::vector<float>& samples, int channels, int rate);

/// A sine tone, interleaved, the same in every channel.
std::vector<float> Tone(float hertz, float amplitude, float seconds, int channels, int rate);

/// One video frame: fills 8-bit Y, Cb, Cr planes of size width × height (chroma at half size).
using FramePainter =
    std::function<void(int index, std::vector<uint8_t>& y, std::vector<uint8_t>& cb, std::vector<uint8_t>& cr)>;

/// A Theora video of `frames` frames at `fps`, with a Vorbis track of `sound` when not empty
/// (mono, 22050 Hz). Width and height are multiples of 16.
std::vector<uint8_t> EncodeTheora(int width, int height, int fps, int frames, const FramePainter& paint,
                                  const std::vector<float>& sound = {});

}  // namespace fixtures
