// Loudness and levelling of baked sounds, so that all clips of a kind are equally loud.
#pragma once

#include <cstddef>
#include <vector>

namespace bake {

/// Interleaved float samples, full scale at 1.
struct Audio {
  int rate = 44100;
  int channels = 1;
  std::vector<float> samples;

  size_t Frames() const { return channels == 0 ? 0 : samples.size() / channels; }
  double Seconds() const { return static_cast<double>(Frames()) / rate; }
};

/// Integrated loudness in LUFS: K-weighted mean square over 400 ms blocks (75 % overlap), gated
/// at -70 LUFS and 10 LU below the mean. A clip shorter than a block is one block. Silence gives
/// -inf.
double IntegratedLoudness(const Audio& audio);

/// The K-weighted mean square of each block of `block_seconds`, one every `step_seconds`;
/// integrated loudness gates blocks of 400 ms every 100 ms. A clip shorter than a block is one block.
std::vector<double> BlockPowers(const Audio& audio, double block_seconds = 0.4, double step_seconds = 0.1);

/// Whether each block passes the gates of integrated loudness (-70 LUFS, then 10 LU below the
/// mean of those above it): the blocks in which something clearly sounds.
std::vector<bool> AudibleBlocks(const std::vector<double>& blocks);

/// Loudness in LUFS of the mean of the chosen blocks, ungated; -inf when none or silent.
double LoudnessOf(const std::vector<double>& blocks, const std::vector<bool>& chosen);

/// Highest absolute sample value.
double Peak(const Audio& audio);

/// Scales the clip to `target_lufs` and keeps its peaks at or below `ceiling` (full scale 1)
/// with a quick look-ahead limiter, measuring again after the limiter so that a peaky clip too
/// comes close to the target. Returns the loudness afterwards.
double Level(Audio& audio, double target_lufs, double ceiling = 0.89);

}  // namespace bake
