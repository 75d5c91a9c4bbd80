/*
 * Measures baked voice clips and judges them against fixed targets. Listen gathers the clips from
 * the word lists, and four threads fill in the peak, edges, pitch and bandwidth of each; on
 * request Recognise then plays every clip whose words are known to pocketsphinx in several noisy
 * settings. The figures collect in a vector of ClipFigures, in which a thread writes only to its
 * own clips. Targets turns that vector into verdicts, and ListenReport prints the clips followed
 * by the verdicts. The signal functions index samples directly and so expect mono audio.
 */
#include "listen.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <future>
#include <map>
#include <numbers>
#include <set>
#include <sstream>

#include "error.h"
#include "process.h"
#include "sound.h"

namespace bake {
namespace {

namespace fs = std::filesystem;

constexpr int kPitchRate = 16000;
// At 16000 Hz a frame is 640 samples and a hop 160, so successive frames overlap by three
// quarters. The frame must be longer than the longest period searched, 228 samples at 70 Hz.
constexpr double kPitchFrameSeconds = 0.04;
constexpr double kPitchHopSeconds = 0.01;
constexpr double kLowestPitch = 70;
constexpr double kHighestPitch = 500;
constexpr double kVoicedCorrelation = 0.6;
constexpr double kFrameGateDb = -25;  // frames this far below the loudest are left out
constexpr int kSpectrumRate = 44100;
// Must be a power of two, as Fft needs.
constexpr size_t kFftSize = 2048;
constexpr double kBandHz = 250;
constexpr double kSilenceDb = -70;
constexpr int kRecogniserRate = 16000;
constexpr size_t kListeners = 4;
constexpr const char* kModel = "/usr/share/pocketsphinx/model/en-us/en-us";
constexpr const char* kDictionary = "/usr/share/pocketsphinx/model/en-us/cmudict-en-us.dict";

// Silence gives -200 and not minus infinity, so that maxima and printed figures stay finite. An
// amplitude of 0.1 gives -20.
double Db(double amplitude) { return amplitude > 0 ? 20 * std::log10(amplitude) : -200; }

// Picks an actual value by nearest rank, without interpolation, from a sorted copy; `p` runs from
// 0 to 1. For four values and p = 0.5 the rank 1.5 rounds to 2, the third value. An empty list
// gives 0.
double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const auto at = static_cast<size_t>(std::lround(p * static_cast<double>(values.size() - 1)));
  return values[at];
}

double Median(const std::vector<double>& values) { return Percentile(values, 0.5); }

// Forward transform in place, unscaled; the size must be a power of two.
void Fft(std::vector<std::complex<double>>& a) {
  const size_t n = a.size();
  // Puts the values in bit-reversed order by counting `j` upwards from its top bit. For n = 8,
  // position 1 trades with 4; the test i < j makes each pair swap once.
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; (j & bit) != 0; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  // Joins transforms of half the length into longer ones, with `u` stepping round the unit circle.
  for (size_t len = 2; len <= n; len <<= 1) {
    const double angle = -2 * std::numbers::pi / static_cast<double>(len);
    const std::complex<double> w(std::cos(angle), std::sin(angle));
    for (size_t i = 0; i < n; i += len) {
      std::complex<double> u(1);
      for (size_t k = 0; k < len / 2; ++k) {
        const auto x = a[i + k];
        const auto y = a[i + k + len / 2] * u;
        a[i + k] = x + y;
        a[i + k + len / 2] = x - y;
        u *= w;
      }
    }
  }
}

/// Root mean square of each frame, and the gate below which a frame counts as too quiet.
std::vector<double> FrameLevels(const std::vector<float>& s, size_t frame, size_t hop) {
  std::vector<double> levels;
  // Only whole frames count: 1000 samples with frame 640 and hop 160 give starts 0, 160 and 320.
  // Audio shorter than a frame gives an empty list, which the callers test for.
  for (size_t start = 0; start + frame <= s.size(); start += hop) {
    double sum = 0;
    for (size_t i = start; i < start + frame; ++i) sum += double{s[i]} * s[i];
    levels.push_back(std::sqrt(sum / static_cast<double>(frame)));
  }
  return levels;
}

void WriteWav16(const fs::path& path, const std::vector<float>& samples, int rate) {
  std::ofstream out(path, std::ios::binary);
  // Writes the low byte first, the order that WAV files use, whatever the machine's own order is.
  auto put = [&out](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xffU));
  };
  const auto data = static_cast<uint32_t>(samples.size() * 2);
  out.write("RIFF", 4);
  // The RIFF size leaves out the first 8 bytes, so it is the rest of the 44-byte header plus the
  // data.
  put(36 + data, 4);
  out.write("WAVEfmt ", 8);
  put(16, 4);
  // Plain PCM, then one channel; the byte rate and block size below follow from two bytes a
  // sample.
  put(1, 2);
  put(1, 2);
  put(static_cast<uint32_t>(rate), 4);
  put(static_cast<uint32_t>(rate) * 2, 4);
  put(2, 2);
  put(16, 2);
  out.write("data", 4);
  put(data, 4);
  for (float s : samples) {
    // Added noise can push a sample past full scale, and without the limit it would not fit in 16
    // bits.
    const auto v = static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767));
    put(static_cast<uint16_t>(v), 2);
  }
  if (!out) Fail(path, "cannot write");
}

/// The padding (seconds before and after) and noise level (dBFS) of each hearing.
struct Hearing {
  double before, after, noiseDb;
};
constexpr Hearing kHearingSet[kHearings] = {{0.3, 0.3, -60}, {0.6, 0.3, -54}, {0.15, 0.6, -50}, {0.45, 0.45, -57}};

std::set<std::string> DictionaryWords() {
  std::set<std::string> words;
  std::ifstream in(kDictionary);
  for (std::string line; std::getline(in, line);) {
    std::string word = line.substr(0, line.find(' '));
    // The dictionary lists further pronunciations as "word(2)"; cutting at the bracket makes them
    // one word.
    if (const auto paren = word.find('('); paren != std::string::npos) word.resize(paren);
    words.insert(word);
  }
  return words;
}

/// Asks pocketsphinx for each clip's phrase; fills `heard` and `heardAs`.
void Recognise(std::vector<ClipFigures>& clips, const std::vector<Audio>& audio, const fs::path& scratch) {
  // A status of -1 is taken to mean that the program could not be run at all.
  if (!fs::exists(kDictionary) || Run({"pocketsphinx_continuous", "-h"}).status == -1) {
    Fail("listen",
         "pocketsphinx and its US English model are missing (apt-get install pocketsphinx "
         "pocketsphinx-en-us)");
  }
  const auto known = DictionaryWords();
  std::set<std::string> phrases;
  for (const auto& clip : clips) {
    std::istringstream words(clip.text);
    // A clip is tried only if it has text and every word of it is in the dictionary. The set
    // merges clips that say the same phrase.
    bool all = !clip.text.empty();
    for (std::string w; words >> w;) all &= known.contains(w);
    if (all) phrases.insert(clip.text);
  }
  const fs::path dir = scratch / "hearing";
  // The folder is emptied before use and removed at the end, so nothing else may be kept in it.
  fs::remove_all(dir);
  fs::create_directories(dir);
  {
    std::ofstream grammar(dir / "phrases.gram");
    // The grammar offers the known phrases as alternatives, so the recogniser chooses among them
    // and does not take free dictation. The stream closes with its block, which puts the whole
    // file on disk before a recogniser opens it.
    grammar << "#JSGF V1.0;\ngrammar phrases;\npublic <phrase> = ";
    bool first = true;
    for (const auto& p : phrases) {
      grammar << (first ? "" : " | ") << p;
      first = false;
    }
    grammar << ";\n";
  }
  // One recogniser a hearing: in one batch, what it learnt of one clip's level and noise would
  // colour its hearing of the next.
  std::vector<std::pair<size_t, fs::path>> hearings;
  for (size_t c = 0; c < clips.size(); ++c) {
    if (!phrases.contains(clips[c].text)) continue;
    // Marks the clip as tried. Targets and ListenReport take a count of 0 or more in that sense,
    // so 0 means tried and not understood.
    clips[c].heard = 0;
    // Each clip's noise comes from its name, so that its verdict does not change with the clips
    // before it.
    uint32_t noise = 2166136261U;
    // FNV-1a over the name. The state runs on through all of the clip's hearings, so each gets
    // different noise, yet the same on every run.
    for (const char ch : clips[c].name) noise = (noise ^ static_cast<uint8_t>(ch)) * 16777619U;
    for (int h = 0; h < kHearings; ++h) {
      const Hearing& hearing = kHearingSet[h];
      const auto before = static_cast<size_t>(hearing.before * kRecogniserRate);
      const auto after = static_cast<size_t>(hearing.after * kRecogniserRate);
      std::vector<float> s(before, 0.0f);
      s.insert(s.end(), audio[c].samples.begin(), audio[c].samples.end());
      s.resize(s.size() + after, 0.0f);
      // Turns dBFS into an amplitude: -60 gives 0.001.
      const double amplitude = std::pow(10.0, hearing.noiseDb / 20);
      for (float& v : s) {
        noise = noise * 1664525U + 1013904223U;
        // The top 24 bits become a fraction from 0 up to 1, stretched to between -1 and 1 and
        // scaled. The noise covers the padding as well, so the clip does not emerge from pure
        // silence.
        v += static_cast<float>(amplitude * ((static_cast<double>(noise >> 8) / (1U << 24)) * 2 - 1));
      }
      const fs::path wav = dir / (std::to_string(c) + "-" + std::to_string(h) + ".wav");
      WriteWav16(wav, s, kRecogniserRate);
      hearings.emplace_back(c, wav);
    }
  }
  // Sized before the threads start, so each writes to its own slots without a lock and nothing is
  // reallocated.
  std::vector<std::string> said(hearings.size());
  // Declared after the data that the jobs use. If one throws, the futures are destroyed first and
  // wait for the other threads while that data still exists.
  std::vector<std::future<void>> jobs;
  for (size_t w = 0; w < kListeners; ++w) {
    jobs.push_back(std::async(std::launch::async, [&, w] {
      // Thread w takes every fourth hearing from w on, so no two threads share one.
      for (size_t i = w; i < hearings.size(); i += kListeners) {
        const auto result = RunCapture({"pocketsphinx_continuous", "-hmm", kModel, "-dict", kDictionary, "-jsgf",
                                        (dir / "phrases.gram").string(), "-infile", hearings[i].second.string(),
                                        "-logfn", "/dev/null"});
        if (result.status != 0) Fail(hearings[i].second, "pocketsphinx_continuous failed");
        said[i] = RecogniserText(result.output);
      }
    }));
  }
  // Waits for the thread and throws again here whatever stopped it.
  for (auto& job : jobs) job.get();
  for (size_t i = 0; i < hearings.size(); ++i) {
    ClipFigures& clip = clips[hearings[i].first];
    // Both sides have been through RecogniserText, so case and punctuation do not matter. The
    // first wrong answer, in the order of the settings, is the one kept for the report.
    if (said[i] == clip.text) {
      ++clip.heard;
    } else if (clip.heardAs.empty()) {
      clip.heardAs = said[i].empty() ? "(nothing)" : said[i];
    }
  }
  fs::remove_all(dir);
}

/// The sample rate a file was written at, so that its peak is read without resampling.
int FileRate(const fs::path& file) {
  const auto said = RunCapture({"sox", "--i", "-r", file.string()});
  // Output that is not a number reads as 0 and fails with the file's name.
  const int rate = said.status == 0 ? std::atoi(said.output.c_str()) : 0;
  if (rate <= 0) Fail(file, "sox cannot read its sample rate");
  return rate;
}

}  // namespace

// Returns the median pitch in Hz and its movement in semitones, or zeros when no frame is voiced.
// Each loud enough frame is compared with itself shifted by every period between the two pitch
// limits.
std::pair<double, double> Pitch(const Audio& audio) {
  const auto frame = static_cast<size_t>(kPitchFrameSeconds * audio.rate);
  const auto hop = static_cast<size_t>(kPitchHopSeconds * audio.rate);
  const auto& s = audio.samples;
  const auto levels = FrameLevels(s, frame, hop);
  if (levels.empty()) return {0, 0};
  // 25 dB down is a factor of about 0.056 from the loudest frame, so the gate follows the clip's
  // own level.
  const double gate = *std::max_element(levels.begin(), levels.end()) * std::pow(10.0, kFrameGateDb / 20);
  const auto shortest = static_cast<size_t>(audio.rate / kHighestPitch);
  const auto longest = static_cast<size_t>(audio.rate / kLowestPitch);
  std::vector<double> pitches;
  for (size_t f = 0; f < levels.size(); ++f) {
    if (levels[f] < gate) continue;
    const size_t start = f * hop;
    const size_t n = frame - longest;
    if (frame <= longest) break;
    // Indexed by lag; entries below `shortest` stay 0 and are not looked at.
    std::vector<double> r(longest + 1, 0.0);
    for (size_t lag = shortest; lag <= longest; ++lag) {
      double xy = 0, xx = 0, yy = 0;
      for (size_t i = 0; i < n; ++i) {
        const double x = s[start + i], y = s[start + i + lag];
        xy += x * y;
        xx += x * x;
        yy += y * y;
      }
      // Scaled by the energy of both stretches, so that 1 is a perfect match at any loudness;
      // silence counts as no match.
      r[lag] = xx > 0 && yy > 0 ? xy / std::sqrt(xx * yy) : 0;
    }
    // A 250 Hz voice at 16000 Hz repeats after 64 samples, but also after 128 and 192. Taking the
    // first lag within 90% of the best and climbing to its local peak gives 64, where the plain
    // maximum might fall on a multiple.
    const double best = *std::max_element(r.begin() + static_cast<std::ptrdiff_t>(shortest), r.end());
    if (best < kVoicedCorrelation) continue;
    // The shortest period that correlates nearly as well as the best: not an octave below.
    size_t lag = shortest;
    while (lag < longest && r[lag] < 0.9 * best) ++lag;
    while (lag < longest && r[lag + 1] > r[lag]) ++lag;
    pitches.push_back(audio.rate / static_cast<double>(lag));
  }
  if (pitches.empty()) return {0, 0};
  // The outer tenths are left out, so a few misjudged frames do not count as movement. From 200 to
  // 300 Hz is about 7 semitones.
  const double low = Percentile(pitches, 0.1), high = Percentile(pitches, 0.9);
  return {Median(pitches), 12 * std::log2(high / low)};
}

// Returns the top, in Hz, of the highest band whose power is within kContentRangeDb of the
// strongest band. Audio shorter than one FFT frame, or silent, gives 0.
double Bandwidth(const Audio& audio) {
  const auto& s = audio.samples;
  const auto levels = FrameLevels(s, kFftSize, kFftSize / 2);
  if (levels.empty()) return 0;
  const double gate = *std::max_element(levels.begin(), levels.end()) * std::pow(10.0, kFrameGateDb / 20);
  std::vector<double> power(kFftSize / 2, 0.0);
  std::vector<std::complex<double>> a(kFftSize);
  for (size_t f = 0; f < levels.size(); ++f) {
    if (levels[f] < gate) continue;
    for (size_t i = 0; i < kFftSize; ++i) {
      // A Hann window fades the frame to nothing at its ends; a hard cut would smear low tones
      // into the high bands and make the content look wider.
      const double window = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / kFftSize);
      a[i] = s[f * kFftSize / 2 + i] * window;
    }
    Fft(a);
    // Power is summed over the loud frames. The upper half of the spectrum mirrors the lower for
    // real input and is not needed.
    for (size_t i = 0; i < kFftSize / 2; ++i) power[i] += std::norm(a[i]);
  }
  const double binHz = static_cast<double>(audio.rate) / kFftSize;
  // The extra band takes the part above the last full 250 Hz: at 44100 Hz, 22050 / 250 = 88.2
  // gives 89 bands, and the last bin falls in band 88.
  std::vector<double> bands(static_cast<size_t>(static_cast<double>(audio.rate) / 2 / kBandHz) + 1, 0.0);
  for (size_t i = 0; i < power.size(); ++i)
    bands[static_cast<size_t>(static_cast<double>(i) * binHz / kBandHz)] += power[i];
  const double strongest = *std::max_element(bands.begin(), bands.end());
  if (strongest <= 0) return 0;
  // Searches from the top down, and the decrement in the test lets the unsigned index reach band 0
  // without wrapping. The tiny addend keeps an empty band from taking the logarithm of 0. A hit in
  // band 40 returns 41 * 250 = 10250 Hz.
  for (size_t b = bands.size(); b-- > 0;) {
    if (10 * std::log10(bands[b] / strongest + 1e-30) >= -kContentRangeDb)
      return (static_cast<double>(b) + 1) * kBandHz;
  }
  return 0;
}

// Finds the loudest sample, in dBFS, within `seconds` of the start and of the end, after trimming
// silence from both. A sound that was faded in and out has low figures here.
std::pair<double, double> Edges(const Audio& audio, double seconds) {
  const auto& s = audio.samples;
  const double silence = std::pow(10.0, kSilenceDb / 20);
  size_t first = 0, last = s.size();
  while (first < s.size() && std::fabs(s[first]) < silence) ++first;
  while (last > first && std::fabs(s[last - 1]) < silence) --last;
  // Nothing rises above the silence level, so both edges get the figure that Db gives for 0.
  if (first >= last) return {-200, -200};
  // In a very short clip the two stretches may overlap, but neither leaves the sound.
  const auto edge = std::min(last - first, static_cast<size_t>(seconds * audio.rate));
  double head = 0, tail = 0;
  for (size_t i = 0; i < edge; ++i) {
    head = std::max(head, double{std::fabs(s[first + i])});
    tail = std::max(tail, double{std::fabs(s[last - 1 - i])});
  }
  return {Db(head), Db(tail)};
}

// Keeps letters, in lower case, and apostrophes, and turns each run of anything else into one
// space, with none at either end: "Don't stop!" gives "don't stop". Digits are dropped as well.
std::string RecogniserText(const std::string& text) {
  std::string out;
  for (char c : text) {
    // std::isalpha is undefined for negative values, which a plain char can hold.
    const auto u = static_cast<unsigned char>(c);
    if (std::isalpha(u) != 0 || c == '\'') {
      out += static_cast<char>(std::tolower(u));
    } else if (!out.empty() && out.back() != ' ') {
      out += ' ';
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::vector<ClipFigures> Listen(const fs::path& content, const fs::path& voice, bool recognise,
                                const fs::path& scratch) {
  std::vector<ClipFigures> clips;
  std::vector<fs::path> lists;
  for (const auto& entry : fs::directory_iterator(content / "words"))
    if (entry.path().extension() == ".txt") lists.push_back(entry.path());
  // A directory is listed in no set order; sorting keeps the report's order the same from run to
  // run.
  std::sort(lists.begin(), lists.end());
  for (const auto& list : lists) {
    std::ifstream in(list);
    std::stringstream text;
    text << in.rdbuf();
    for (const Word& word : ParseWords(list, text.str())) {
      // A missing clip stops the run here, before any thread or recogniser starts.
      if (!fs::exists(voice / (word.name + ".ogg"))) Fail(voice / (word.name + ".ogg"), "is not baked");
      ClipFigures clip;
      clip.name = word.name;
      clip.text = RecogniserText(word.text);
      clips.push_back(clip);
    }
  }
  std::vector<Audio> heard(clips.size());
  std::vector<std::future<void>> jobs;
  const size_t workers = 4;
  for (size_t w = 0; w < workers; ++w) {
    jobs.push_back(std::async(std::launch::async, [&, w] {
      for (size_t c = w; c < clips.size(); c += workers) {
        const fs::path file = voice / (clips[c].name + ".ogg");
        // Peak and edges are read at the file's own rate, because resampling can shift peaks.
        // Pitch, bandwidth and recognition each read the file again at the rate that their
        // constants assume.
        const Audio native = ReadAudio(file, file, FileRate(file), 1);
        clips[c].peakDb = Db(Peak(native));
        std::tie(clips[c].headDb, clips[c].tailDb) = Edges(native);
        std::tie(clips[c].pitchHz, clips[c].movement) = Pitch(ReadAudio(file, file, kPitchRate, 1));
        clips[c].bandwidthHz = Bandwidth(ReadAudio(file, file, kSpectrumRate, 1));
        if (recognise) heard[c] = ReadAudio(file, file, kRecogniserRate, 1);
      }
    }));
  }
  // Every figure must be in place before Recognise uses the audio.
  for (auto& job : jobs) job.get();
  if (recognise) Recognise(clips, heard, scratch);
  return clips;
}

std::vector<Target> Targets(const std::vector<ClipFigures>& clips) {
  std::ostringstream number;
  auto fixed = [&number](double v) {
    number.str("");
    number.setf(std::ios::fixed);
    number.precision(1);
    number << v;
    return number.str();
  };
  std::vector<double> pitch, bandwidth;
  std::string narrow, hot, hard, failed;
  int tried = 0, heard = 0;
  double highest = -200, hardest = -200;
  for (const auto& c : clips) {
    // Clips without a voiced frame are left out of the median, since their 0 would pull it down.
    if (c.pitchHz > 0) pitch.push_back(c.pitchHz);
    bandwidth.push_back(c.bandwidthHz);
    if (c.bandwidthHz < kClipBandwidthFloorHz) narrow += " " + c.name;
    if (c.peakDb > kPeakTargetDb) hot += " " + c.name;
    // The louder of the two edges decides, so one hard end is enough to miss.
    if (std::max(c.headDb, c.tailDb) > kEdgeTargetDb) hard += " " + c.name;
    highest = std::max(highest, c.peakDb);
    hardest = std::max({hardest, c.headDb, c.tailDb});
    if (c.heard >= 0) {
      // Clips that were not tried do not enter the failed list, though they still count in the
      // total below.
      ++tried;
      // Understood when most hearings get it.
      if (c.heard * 2 > kHearings)
        ++heard;
      else
        failed += " " + c.name;
    }
  }
  auto missing = [](const std::string& names) { return names.empty() ? std::string() : "; missed by" + names; };
  std::vector<Target> targets;
  targets.push_back({"median pitch", fixed(Median(pitch)) + " Hz", ">= " + fixed(kPitchTargetHz) + " Hz",
                     !pitch.empty() && Median(pitch) >= kPitchTargetHz});
  targets.push_back({"median content", "up to " + fixed(Median(bandwidth) / 1000) + " kHz",
                     ">= " + fixed(kBandwidthTargetHz / 1000) + " kHz",
                     !bandwidth.empty() && Median(bandwidth) >= kBandwidthTargetHz});
  targets.push_back(
      {"content of every clip",
       "lowest up to " + fixed(*std::min_element(bandwidth.begin(), bandwidth.end()) / 1000) + " kHz" + missing(narrow),
       ">= " + fixed(kClipBandwidthFloorHz / 1000) + " kHz", narrow.empty()});
  targets.push_back({"peak after encoding", "highest " + fixed(highest) + " dBFS" + missing(hot),
                     "<= " + fixed(kPeakTargetDb) + " dBFS, every clip", hot.empty()});
  targets.push_back({"fades", "loudest edge " + fixed(hardest) + " dBFS" + missing(hard),
                     "<= " + fixed(kEdgeTargetDb) + " dBFS in the first and last 5 ms, every clip", hard.empty()});
  if (tried > 0) {
    // The share is taken of all clips, including those the dictionary does not cover. The small
    // subtraction guards the rounding up: a product of 27.000000000000004 must ask for 27 and not
    // 28.
    const auto needed = static_cast<int>(std::ceil(kRecognisedShare * static_cast<double>(clips.size()) - 1e-9));
    targets.push_back({"recognised", std::to_string(heard) + " of " + std::to_string(clips.size()) + missing(failed),
                       ">= " + std::to_string(needed), heard >= needed});
  }
  return targets;
}

// Prints one line a clip, then a summary, then the verdicts, each marked as met or missed. The
// hearing part appears only for clips that were tried, so a run without recognition has none.
std::string ListenReport(const std::vector<ClipFigures>& clips) {
  std::ostringstream out;
  out.setf(std::ios::fixed);
  out.precision(1);
  std::vector<double> movement;
  int unstable = 0, tried = 0;
  for (const auto& c : clips) {
    out << c.name << " \"" << c.text << "\" pitch " << c.pitchHz << " Hz, moves " << c.movement << " st, up to "
        << c.bandwidthHz / 1000 << " kHz, peak " << c.peakDb << " dBFS, edges " << c.headDb << " / " << c.tailDb
        << " dBFS";
    if (c.heard >= 0)
      out << ", heard " << c.heard << "/" << kHearings << (c.heardAs.empty() ? "" : " as \"" + c.heardAs + "\"");
    out << '\n';
    movement.push_back(c.movement);
    tried += c.heard >= 0 ? 1 : 0;
    // A clip that the recogniser gets in some hearings and not in others is unstable.
    unstable += c.heard > 0 && c.heard < kHearings ? 1 : 0;
  }
  out << "clips " << clips.size() << "; median pitch movement " << Median(movement) << " st";
  if (tried > 0)
    out << "; " << clips.size() - tried << " not in the recogniser's dictionary, " << unstable << " unstable";
  out << '\n';
  // The verdicts are worked out here from the same figures, so they cannot differ from the lines
  // above them.
  for (const Target& t : Targets(clips))
    out << (t.met ? "met    " : "MISSED ") << t.what << ": " << t.figure << " (target " << t.target << ")\n";
  return out.str();
}

}  // namespace bake
