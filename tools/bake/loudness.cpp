/*
 * Measures K-weighted loudness and brings clips to a wanted level. Samples are filtered and
 * squared into block powers, two gates choose the blocks that count, and the mean power of those
 * becomes LUFS. Levelling repeats this measurement around the limiter, since limiting lowers the
 * loudness just set. Powers stay linear until the last step, and silence comes out as minus
 * infinity, which has to be tested for before it is used in a gate or a gain.
 */
#include "loudness.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <numbers>

namespace bake {
namespace {

constexpr double kBlockSeconds = 0.4;
constexpr double kStepSeconds = 0.1;
constexpr double kAbsoluteGate = -70;
constexpr double kRelativeGate = -10;
constexpr double kLookaheadSeconds = 0.005;
constexpr double kReleaseSeconds = 0.08;
constexpr int kLevelPasses = 4;
constexpr double kLevelTolerance = 0.05;  // LU

// Second-order filter whose coefficients are already divided by a0. z1 and z2 carry the past from
// call to call, so an instance serves one channel, fed in order.
struct Biquad {
  double b0, b1, b2, a1, a2;
  double z1 = 0, z2 = 0;
  double Step(double x) {
    const double y = b0 * x + z1;
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
  }
};

// The two K-weighting stages (a high shelf near 1.7 kHz for the head, then a high pass near
// 38 Hz), derived for any sample rate from their analogue prototypes.
std::pair<Biquad, Biquad> KWeighting(double rate) {
  const double shelf_f = 1681.974450955533;
  const double shelf_gain_db = 3.999843853973347;
  const double shelf_q = 0.7071752369554196;
  double k = std::tan(std::numbers::pi * shelf_f / rate);
  const double vh = std::pow(10.0, shelf_gain_db / 20);
  const double vb = std::pow(vh, 0.4996667741545416);
  double a0 = 1 + k / shelf_q + k * k;
  Biquad shelf{(vh + vb * k / shelf_q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / shelf_q + k * k) / a0,
               2 * (k * k - 1) / a0, (1 - k / shelf_q + k * k) / a0};
  const double pass_f = 38.13547087602444;
  const double pass_q = 0.5003270373238773;
  k = std::tan(std::numbers::pi * pass_f / rate);
  a0 = 1 + k / pass_q + k * k;
  // The numerator 1, -2, 1 sums to zero, so a constant offset in the samples adds nothing once the
  // filter has settled.
  Biquad pass{1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / pass_q + k * k) / a0};
  return {shelf, pass};
}

double ToLufs(double mean_square) { return -0.691 + 10 * std::log10(mean_square); }

}  // namespace

std::vector<double> BlockPowers(const Audio& audio, double block_seconds, double step_seconds) {
  const size_t frames = audio.Frames();
  std::vector<double> blocks;
  if (frames == 0) return blocks;
  // K-weighted squares, summed over channels (front channels weigh 1).
  std::vector<double> power(frames, 0.0);
  for (int c = 0; c < audio.channels; ++c) {
    // Made anew for each channel: filter state left from one channel would leak into the next.
    auto [shelf, pass] = KWeighting(audio.rate);
    for (size_t i = 0; i < frames; ++i) {
      const double y = pass.Step(shelf.Step(audio.samples[i * audio.channels + c]));
      power[i] += y * y;
    }
  }
  // Prefix sums make a block's power one subtraction, however much blocks overlap. One second at
  // 44100 Hz with the default lengths gives blocks of 17640 frames starting at 0, 4410, up to
  // 26460: seven blocks.
  std::vector<double> prefix(frames + 1, 0.0);
  for (size_t i = 0; i < frames; ++i) prefix[i + 1] = prefix[i] + power[i];
  const auto block = std::min(frames, static_cast<size_t>(block_seconds * audio.rate));
  const auto step = std::max<size_t>(1, static_cast<size_t>(step_seconds * audio.rate));
  for (size_t start = 0; start + block <= frames; start += step) {
    blocks.push_back((prefix[start + block] - prefix[start]) / static_cast<double>(block));
  }
  return blocks;
}

std::vector<bool> AudibleBlocks(const std::vector<double>& blocks) {
  auto above = [&blocks](double gate) {
    std::vector<bool> chosen(blocks.size());
    for (size_t i = 0; i < blocks.size(); ++i) chosen[i] = blocks[i] > 0 && ToLufs(blocks[i]) > gate;
    return chosen;
  };
  auto loud = above(kAbsoluteGate);
  const double absolute = LoudnessOf(blocks, loud);
  // With no block above the first gate the mean is minus infinity, and a gate 10 below that would
  // let through every block that isn't exactly zero. The all-false choice is returned instead.
  if (!std::isfinite(absolute)) return loud;
  return above(absolute + kRelativeGate);
}

// Averages powers, not decibels: blocks of 0.1 and 0.001 average 0.0505, about -13.7 LUFS, while
// the mean of their separate loudnesses would be -20.7.
double LoudnessOf(const std::vector<double>& blocks, const std::vector<bool>& chosen) {
  double sum = 0;
  int count = 0;
  for (size_t i = 0; i < blocks.size() && i < chosen.size(); ++i) {
    if (!chosen[i]) continue;
    sum += blocks[i];
    ++count;
  }
  if (count == 0 || sum <= 0) return -std::numeric_limits<double>::infinity();
  return ToLufs(sum / count);
}

double IntegratedLoudness(const Audio& audio) {
  const auto blocks = BlockPowers(audio, kBlockSeconds, kStepSeconds);
  return LoudnessOf(blocks, AudibleBlocks(blocks));
}

double Peak(const Audio& audio) {
  double peak = 0;
  for (float s : audio.samples) peak = std::max(peak, static_cast<double>(std::fabs(s)));
  return peak;
}

namespace {

/// Keeps every sample at or below `ceiling` with a quick look-ahead limiter.
void Limit(Audio& audio, double ceiling) {
  // Look-ahead limiter: the gain falls before a peak arrives and recovers slowly after it.
  const size_t frames = audio.Frames();
  const auto ahead = static_cast<size_t>(kLookaheadSeconds * audio.rate) + 1;
  std::vector<double> need(frames, 1.0);
  // The loudest channel sets one gain for the whole frame, so the balance between channels is
  // kept. With a ceiling of 0.89, a peak of 1.78 needs 0.5.
  for (size_t i = 0; i < frames; ++i) {
    double peak = 0;
    for (int c = 0; c < audio.channels; ++c)
      peak = std::max(peak, std::fabs(audio.samples[i * audio.channels + c]) * 1.0);
    if (peak > ceiling) need[i] = ceiling / peak;
  }
  // The lowest need within the look-ahead window, by a monotonic queue.
  std::vector<double> window(frames, 1.0);
  std::deque<size_t> queue;
  // Runs past the last frame so that the final windows, cut short by the end of the clip, are
  // filled too. Needs rise from front to back of the queue, so its front is the lowest in the
  // window.
  for (size_t i = 0; i < frames + ahead; ++i) {
    if (i < frames) {
      while (!queue.empty() && need[queue.back()] >= need[i]) queue.pop_back();
      queue.push_back(i);
    }
    if (i >= ahead - 1) {
      const size_t at = i - (ahead - 1);
      while (!queue.empty() && queue.front() < at) queue.pop_front();
      if (at < frames && !queue.empty()) window[at] = need[queue.front()];
    }
  }
  const double release = 1 - std::exp(-1.0 / (kReleaseSeconds * audio.rate));
  // A time constant of a third of the look-ahead: the gain covers about 95 % of its fall by the
  // time the peak arrives, and the clamp below takes the rest.
  const double attack = 1 - std::exp(-1.0 / (kLookaheadSeconds * audio.rate / 3));
  double g = 1;
  for (size_t i = 0; i < frames; ++i) {
    const double target = window[i];
    g += (target - g) * (target < g ? attack : release);
    const double applied = std::min(g, need[i]);  // never above what this very sample allows
    for (int c = 0; c < audio.channels; ++c) audio.samples[i * audio.channels + c] *= static_cast<float>(applied);
  }
}

}  // namespace

// Silence has no finite loudness, so it skips the loop and is returned unscaled. The tolerance is
// tested before each pass, so the result is the last measurement and not necessarily within it.
double Level(Audio& audio, double target_lufs, double ceiling) {
  // The limiter takes a little loudness from a peaky clip: the gain is measured again after it.
  double loudness = IntegratedLoudness(audio);
  for (int pass = 0; pass < kLevelPasses && std::isfinite(loudness); ++pass) {
    if (std::abs(loudness - target_lufs) < kLevelTolerance) break;
    const auto gain = static_cast<float>(std::pow(10.0, (target_lufs - loudness) / 20));
    for (float& s : audio.samples) s *= gain;
    if (Peak(audio) > ceiling) Limit(audio, ceiling);
    loudness = IntegratedLoudness(audio);
  }
  return loudness;
}

}  // namespace bake
