// Listening to the baked voice as a child's ear and a speech recogniser would: pitch, how bright
// it is, its peak after encoding, soft starts and ends, and whether each clip is understood.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "loudness.h"

namespace bake {

/// What one clip sounds like.
struct ClipFigures {
  std::string name;
  std::string text;        // what the clip should say, as the recogniser spells it
  double pitchHz = 0;      // median fundamental over the voiced frames; 0 when none is voiced
  double movement = 0;     // semitones between the 10th and 90th percentile of the pitch
  double bandwidthHz = 0;  // highest frequency within kContentRangeDb of the strongest band
  double peakDb = 0;       // highest sample of the decoded file, dBFS
  double headDb = 0;       // highest sample in the first 5 ms of sound, dBFS
  double tailDb = 0;       // highest sample in the last 5 ms of sound, dBFS
  int heard = -1;          // variants recognised as `text`, of kHearings; -1 when not tried
  std::string heardAs;     // the recogniser's first wrong answer, if any
};

inline constexpr int kHearings = 4;
inline constexpr double kContentRangeDb = 50;

/// Median pitch in Hz and its spread in semitones (10th to 90th percentile) of mono audio.
std::pair<double, double> Pitch(const Audio& audio);
/// The highest frequency whose 250 Hz band is within kContentRangeDb of the strongest band.
double Bandwidth(const Audio& audio);
/// Highest sample in the first and last `seconds` between the leading and trailing silence, dBFS.
std::pair<double, double> Edges(const Audio& audio, double seconds = 0.005);

/// The words a recogniser would write for a spoken text: lower case, letters and apostrophes.
std::string RecogniserText(const std::string& text);

/// Measures every clip of `voice` (a folder of baked .ogg) named in the word lists under
/// `content/words`; with `recognise`, also asks pocketsphinx (its US English model) to pick each
/// clip's text from a grammar of every phrase, kHearings times with different padding and noise.
std::vector<ClipFigures> Listen(const std::filesystem::path& content, const std::filesystem::path& voice,
                                bool recognise, const std::filesystem::path& scratch);

/// What the baked voice must meet: a bright, high enough voice, no clip telephone-narrow, every
/// clip under the encoded ceiling and faded at both ends, and (when the recogniser was asked)
/// nearly all understood.
inline constexpr double kPitchTargetHz = 150;            // median over the clips, at least
inline constexpr double kBandwidthTargetHz = 10000;      // median over the clips, at least
inline constexpr double kClipBandwidthFloorHz = 5000;    // every clip, at least
inline constexpr double kPeakTargetDb = -1;              // every clip, at most
inline constexpr double kEdgeTargetDb = -35;             // every clip's first and last 5 ms, at most
inline constexpr double kRecognisedShare = 250.0 / 266;  // of all clips, at least

/// One target of the baked voice, as measured.
struct Target {
  std::string what;    // such as "median pitch"
  std::string figure;  // what was measured, with the clips that miss it
  std::string target;  // what it must be
  bool met = false;
};

/// The targets over `clips`; recognition only when it was tried.
std::vector<Target> Targets(const std::vector<ClipFigures>& clips);

/// The report of Listen: one line a clip, then the medians and counts, then each target with
/// whether it is met.
std::string ListenReport(const std::vector<ClipFigures>& clips);

}  // namespace bake
