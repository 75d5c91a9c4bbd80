#include "sound.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>
#include <future>
#include <limits>
#include <mutex>
#include <numbers>
#include <regex>
#include <set>
#include <sstream>

#include "error.h"
#include "process.h"

namespace bake {
namespace {

namespace fs = std::filesystem;

// Below this peak a render counts as silent: the tools exit 0 on a wrong voice, tune or font.
constexpr double kSilentPeak = 1e-3;
constexpr int kVoiceJobs = 4;
/// The voice a little lower (1.2 semitones, to about 158 Hz), which keeps it warm and makes its
/// short words clearer; then the low rumble out and the consonants brighter.
constexpr const char* kVoiceFilter[] = {"pitch", "-120", "highpass", "80", "treble", "+6", "3000"};
/// The voice: festival's HTS voice of a US English woman, warm and bright (32 kHz).
constexpr const char* kVoice = "cmu_us_slt_arctic_hts";
/// Where a spoken clip's sound begins and ends: this far below its peak.
constexpr double kVoiceThresholdDb = -40;
/// What is kept before and after the sound, in seconds: the fades pass over it, so that a word's
/// first burst and last breath are heard whole and the clip still starts and ends in silence.
constexpr double kVoiceLead = 0.025;
constexpr double kVoiceTail = 0.04;
constexpr double kVoiceFadeIn = kVoiceLead;
constexpr double kVoiceFadeOut = kVoiceTail + 0.01;
constexpr double kVoicePadBefore = 0.03;
constexpr double kVoicePadAfter = 0.08;
/// Soft edges of the effects, in seconds: a tune's last note is cut by the trim and fades longer.
constexpr double kEffectFadeIn = 0.003;
constexpr double kEffectFadeOut = 0.01;
constexpr double kTuneEffectFadeOut = 0.08;
/// The words that stand for a line whose phonemes are given, one a word with a letter after
/// it: the voice finds them in its lexicon.
constexpr const char* kSpelledWord = "kivrospelled";
constexpr char kWordBreak = '/';
/// The most of a run-up word that a clip keeps, in milliseconds: more is heard as a word of its own.
constexpr int kLongestRunUp = 100;
/// The fade in over a kept run-up lasts this many times as long: the cut lands in a sound at
/// full strength, which must rise from silence further than a trimmed word's quiet start.
constexpr double kRunUpFade = 1.5;
/// A run-up cut away whole is cut at the quietest frame (of the second given) within this many
/// seconds after its end.
constexpr double kRunUpDying = 0.08;
constexpr double kRunUpQuietFrame = 0.005;
// A recipe for the cache key: changing how words are made rebakes them.
const std::string kVoiceRecipe = std::string(kVoice) + "|pitch -120|highpass 80|treble +6 3000|trim|fade|pad|" +
                                 std::to_string(kVoiceLufs) + "|" + std::to_string(kVoiceCeiling) + "|v4";

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail(path, "cannot read");
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Trimmed(const std::string& s) {
  const auto begin = s.find_first_not_of(" \t\r\n");
  if (begin == std::string::npos) return "";
  const auto end = s.find_last_not_of(" \t\r\n");
  return s.substr(begin, end - begin + 1);
}

std::vector<std::string> Split(const std::string& line, char separator) {
  std::vector<std::string> out;
  std::string part;
  std::istringstream in(line);
  while (std::getline(in, part, separator)) out.push_back(Trimmed(part));
  return out;
}

bool IsSafeName(const std::string& name) {
  static const std::regex kName("[A-Za-z0-9_][A-Za-z0-9_.-]*");
  return std::regex_match(name, kName) && name.find("..") == std::string::npos;
}

// A scratch file name unique to this process and purpose.
fs::path Scratch(const fs::path& dir, const std::string& name) {
  fs::create_directories(dir);
  return dir / (std::to_string(getpid()) + "-" + name);
}

void CheckNotSilent(const fs::path& source, const Audio& audio, const std::string& what) {
  if (audio.Frames() == 0 || Peak(audio) < kSilentPeak) Fail(source, what + " is silent");
}

// festival says nothing useful when a voice is missing; asking for it by name fails then.
void CheckVoice(const fs::path& source) {
  static std::once_flag once;
  static bool present = false;
  std::call_once(once, [] { present = Run({"festival", "-b", std::string("(voice_") + kVoice + ")"}).status == 0; });
  if (!present) Fail(source, std::string("festival has no '") + kVoice + "' voice (Debian festvox-us-slt-hts)");
}

bool IsVowel(const std::string& phone) {
  static const std::set<std::string> kVowels{"aa", "ae", "ah", "ao", "aw", "ax", "axr", "ay", "eh",
                                             "er", "ey", "ih", "ix", "iy", "ow", "oy",  "uh", "uw"};
  return kVowels.contains(phone);
}

uint32_t ReadBig(const std::string& data, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | static_cast<uint8_t>(data.at(at + i));
  return v;
}

}  // namespace

Audio ReadAudio(const fs::path& source, const fs::path& file, int rate, int channels,
                const std::vector<std::string>& effects) {
  std::vector<std::string> argv{
      "sox", "-R", "-V1", file.string(), "-t", "f32", "-r", std::to_string(rate), "-c", std::to_string(channels), "-"};
  argv.insert(argv.end(), effects.begin(), effects.end());
  const auto result = RunCapture(argv);
  if (result.status != 0) Fail(source, "sox cannot read " + file.string() + ": " + result.output);
  Audio audio;
  audio.rate = rate;
  audio.channels = channels;
  audio.samples.resize(result.output.size() / sizeof(float));
  std::memcpy(audio.samples.data(), result.output.data(), audio.samples.size() * sizeof(float));
  return audio;
}

namespace {

void EncodeOgg(const fs::path& source, const Audio& audio, const fs::path& path, const fs::path& scratch) {
  const fs::path raw = Scratch(scratch, path.filename().string() + ".f32");
  {
    std::ofstream out(raw, std::ios::binary);
    out.write(reinterpret_cast<const char*>(audio.samples.data()),
              static_cast<std::streamsize>(audio.samples.size() * sizeof(float)));
    if (!out) Fail(source, "cannot write " + raw.string());
  }
  fs::create_directories(path.parent_path());
  const auto result = Run({"sox", "-R", "-V1", "-t", "f32", "-r", std::to_string(audio.rate), "-c",
                           std::to_string(audio.channels), raw.string(), "-C", "4", path.string()});
  fs::remove(raw);
  if (result.status != 0) Fail(source, "sox cannot write " + path.string() + ": " + result.output);
}

}  // namespace

void WriteOgg(const fs::path& source, const Audio& audio, const fs::path& path, const fs::path& scratch) {
  // Vorbis rebuilds the waveform from its spectrum, so its peaks may rise above the ones given:
  // the decoded file is what must stay under the ceiling.
  Audio quieter = audio;
  for (int attempt = 0; attempt < kEncodeAttempts; ++attempt) {
    EncodeOgg(source, quieter, path, scratch);
    const double peak = Peak(ReadAudio(source, path, audio.rate, audio.channels));
    if (peak <= kEncodedCeiling) return;
    const auto gain = static_cast<float>(kEncodedCeiling / peak * kEncodeMargin);
    for (float& s : quieter.samples) s *= gain;
  }
  fs::remove(path);
  Fail(source, "peaks above " + std::to_string(kEncodedCeiling) + " after encoding " + path.filename().string());
}

double MidiSeconds(const fs::path& midi) {
  const std::string data = ReadText(midi);
  if (data.size() < 14 || data.compare(0, 4, "MThd") != 0) Fail(midi, "not a MIDI file");
  const uint32_t division = ReadBig(data, 12, 2);
  if ((division & 0x8000U) != 0 || division == 0) Fail(midi, "SMPTE time is not supported");
  // (tick, tempo in microseconds a quarter) changes, from every track, and the last tick.
  std::vector<std::pair<uint64_t, uint32_t>> tempi;
  uint64_t last_tick = 0;
  uint64_t bar = 0;
  size_t at = 8 + ReadBig(data, 4, 4);
  while (at + 8 <= data.size()) {
    const uint32_t length = ReadBig(data, at + 4, 4);
    const bool track = data.compare(at, 4, "MTrk") == 0;
    size_t p = at + 8;
    const size_t end = std::min(data.size(), p + length);
    at = p + length;
    if (!track) continue;
    uint64_t tick = 0;
    uint8_t status = 0;
    auto varint = [&]() {
      uint32_t v = 0;
      for (int i = 0; i < 4 && p < end; ++i) {
        const auto b = static_cast<uint8_t>(data[p++]);
        v = (v << 7) | (b & 0x7fU);
        if ((b & 0x80U) == 0) break;
      }
      return v;
    };
    while (p < end) {
      tick += varint();
      if (p >= end) break;
      auto b = static_cast<uint8_t>(data[p]);
      if (b == 0xff) {
        const auto type = static_cast<uint8_t>(data.at(p + 1));
        p += 2;
        const uint32_t n = varint();
        if (type == 0x51 && n == 3) tempi.emplace_back(tick, ReadBig(data, p, 3));
        if (type == 0x58 && n >= 2 && bar == 0) {
          bar = uint64_t{ReadBig(data, p, 1)} * division * 4 >> ReadBig(data, p + 1, 1);
        }
        p += n;
      } else if (b == 0xf0 || b == 0xf7) {
        ++p;
        p += varint();
      } else {
        if ((b & 0x80U) != 0) {
          status = b;
          ++p;
        }
        const int high = status >> 4;
        p += (high == 0xc || high == 0xd) ? 1 : 2;
      }
    }
    last_tick = std::max(last_tick, tick);
  }
  // abc2midi ends a track a few ticks after the last bar line: round to whole bars.
  if (bar > 0) last_tick = std::max<uint64_t>(1, (last_tick + bar / 2) / bar) * bar;
  std::sort(tempi.begin(), tempi.end());
  double seconds = 0;
  uint64_t tick = 0;
  uint32_t tempo = 500000;
  for (const auto& [at_tick, value] : tempi) {
    if (at_tick > last_tick) break;
    seconds += static_cast<double>(at_tick - tick) * tempo / 1e6 / division;
    tick = at_tick;
    tempo = value;
  }
  seconds += static_cast<double>(last_tick - tick) * tempo / 1e6 / division;
  return seconds;
}

fs::path FindSoundFont() {
  for (const char* dir : {"/usr/share/sounds/sf2", "/usr/share/sounds/sf3"}) {
    std::error_code ec;
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("MuseScore_General", 0) == 0) found.push_back(entry.path());
    }
    std::sort(found.begin(), found.end());
    if (!found.empty()) return found.front();
  }
  return {};
}

std::vector<Word> ParseWords(const fs::path& source, const std::string& text) {
  std::vector<Word> words;
  std::istringstream in(text);
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    if (Trimmed(line).empty()) continue;
    const auto parts = Split(line, '|');
    const std::string at = "line " + std::to_string(number) + ": ";
    if (parts.size() < 2 || parts.size() > 4) Fail(source, at + "expected 'name | spoken text | phonemes | run-up'");
    Word word{parts[0], parts[1], parts.size() >= 3 ? parts[2] : "", std::nullopt};
    if (parts.size() == 4) {
      static const std::regex kRunUp(R"(([0-9]{1,3}) ms)");
      std::smatch m;
      if (!std::regex_match(parts[3], m, kRunUp) || std::stoi(m[1].str()) > kLongestRunUp)
        Fail(source, at + "the run-up '" + parts[3] + "' is not 0 to " + std::to_string(kLongestRunUp) + " ms");
      if (Split(word.phonemes, kWordBreak).size() < 2)
        Fail(source, at + "a run-up needs phonemes of two words or more, the first the run-up");
      word.runUp = std::stoi(m[1].str()) / 1000.0;
    }
    if (!IsSafeName(word.name)) Fail(source, at + "bad name '" + word.name + "'");
    if (word.text.empty() && word.phonemes.empty()) Fail(source, at + "'" + word.name + "' has nothing to say");
    for (const Word& other : words) {
      if (other.name == word.name) Fail(source, at + "'" + word.name + "' is listed twice");
    }
    words.push_back(word);
  }
  return words;
}

std::string LexiconEntry(const fs::path& source, const std::string& word, const std::string& phonemes) {
  // Syllables: each vowel with the consonants before it, one consonant of a cluster going to
  // the syllable before; a vowel's digit is its stress, else the first syllable carries it.
  std::vector<std::pair<std::string, int>> phones;
  std::istringstream in(phonemes);
  for (std::string p; in >> p;) {
    int stress = -1;
    if (std::isdigit(static_cast<unsigned char>(p.back())) != 0) {
      stress = p.back() - '0';
      p.pop_back();
    }
    if (p.empty() || !std::all_of(p.begin(), p.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
      Fail(source, "'" + phonemes + "' is not a list of phonemes");
    if (stress >= 0 && !IsVowel(p)) Fail(source, "'" + p + "' carries a stress but is not a vowel");
    phones.emplace_back(p, stress);
  }
  std::vector<size_t> vowels;
  for (size_t i = 0; i < phones.size(); ++i)
    if (IsVowel(phones[i].first)) vowels.push_back(i);
  if (vowels.empty()) Fail(source, "'" + phonemes + "' has no vowel");
  std::vector<size_t> starts{0};
  for (size_t v = 1; v < vowels.size(); ++v) {
    const size_t consonants = vowels[v] - vowels[v - 1] - 1;
    starts.push_back(vowels[v] - (consonants >= 2 ? consonants - 1 : consonants));
  }
  std::string entry = "(\"" + word + "\" nil (";
  for (size_t v = 0; v < vowels.size(); ++v) {
    const size_t end = v + 1 < starts.size() ? starts[v + 1] : phones.size();
    entry += v == 0 ? "((" : " ((";
    for (size_t i = starts[v]; i < end; ++i) entry += (i > starts[v] ? " " : "") + phones[i].first;
    const int stress = phones[vowels[v]].second;
    entry += ") " + std::to_string(stress >= 0 ? std::min(stress, 1) : (v == 0 ? 1 : 0)) + ")";
  }
  return entry + "))";
}

void Fade(Audio& audio, double in_seconds, double out_seconds) {
  const size_t frames = audio.Frames();
  const auto in = std::min(frames / 2, static_cast<size_t>(in_seconds * audio.rate));
  const auto out = std::min(frames / 2, static_cast<size_t>(out_seconds * audio.rate));
  auto shape = [](size_t i, size_t n) {
    return static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) / static_cast<double>(n)));
  };
  for (size_t i = 0; i < in; ++i)
    for (int c = 0; c < audio.channels; ++c) audio.samples[i * audio.channels + c] *= shape(i, in);
  for (size_t i = 0; i < out; ++i)
    for (int c = 0; c < audio.channels; ++c) audio.samples[(frames - 1 - i) * audio.channels + c] *= shape(i, out);
}

namespace {

/// A spoken clip from its sound's start to its end, with a little before and after.
void TrimVoice(Audio& audio) {
  const double threshold = Peak(audio) * std::pow(10.0, kVoiceThresholdDb / 20);
  size_t first = 0, last = audio.samples.size();
  while (first < last && std::fabs(audio.samples[first]) < threshold) ++first;
  while (last > first && std::fabs(audio.samples[last - 1]) < threshold) --last;
  first -= std::min(first, static_cast<size_t>(kVoiceLead * audio.rate));
  last = std::min(audio.samples.size(), last + static_cast<size_t>(kVoiceTail * audio.rate));
  audio.samples = std::vector<float>(audio.samples.begin() + static_cast<std::ptrdiff_t>(first),
                                     audio.samples.begin() + static_cast<std::ptrdiff_t>(last));
}

/// A spoken clip's trim, soft edges (the fade in over at least `fade_in` seconds), level and
/// the silence around it.
void FinishVoice(Audio& audio, double fade_in = 0) {
  TrimVoice(audio);
  Fade(audio, std::max(fade_in, kVoiceFadeIn), kVoiceFadeOut);
  const auto before = static_cast<size_t>(kVoicePadBefore * audio.rate);
  const auto after = static_cast<size_t>(kVoicePadAfter * audio.rate);
  audio.samples.insert(audio.samples.begin(), before, 0.0f);
  audio.samples.resize(audio.samples.size() + after, 0.0f);
  // Measured as it is played, silence and all: a short word's blocks include it.
  Level(audio, kVoiceLufs, kVoiceCeiling);
}

}  // namespace

SpelledLine Spelled(const fs::path& source, const std::string& phonemes) {
  const auto groups = Split(phonemes, kWordBreak);
  if (Trimmed(phonemes).ends_with(kWordBreak)) Fail(source, "'" + phonemes + "' ends with a word break");
  if (groups.size() > 26) Fail(source, "'" + phonemes + "' has more than 26 words");
  SpelledLine line;
  for (size_t i = 0; i < groups.size(); ++i) {
    const std::string word = kSpelledWord + std::string(1, static_cast<char>('a' + i));
    line.entries.push_back(LexiconEntry(source, word, groups[i]));
    line.text += (i == 0 ? "" : " ") + word;
  }
  return line;
}

Audio SpeakWord(const fs::path& source, const Word& word, const fs::path& recordings, const fs::path& scratch) {
  const std::vector<std::string> effects(std::begin(kVoiceFilter), std::end(kVoiceFilter));
  for (const char* extension : {".ogg", ".wav"}) {
    const fs::path recorded = recordings / (word.name + extension);
    if (!fs::exists(recorded)) continue;
    Audio audio = ReadAudio(recorded, recorded, kVoiceRate, 1, effects);
    CheckNotSilent(recorded, audio, "the recording");
    FinishVoice(audio);
    return audio;
  }
  CheckVoice(source);
  const fs::path wav = Scratch(scratch, word.name + ".wav");
  const fs::path text = Scratch(scratch, word.name + ".txt");
  // The text goes to festival as a file, never as code; given phonemes become lexicon entries.
  std::string setup = std::string("(voice_") + kVoice + ")";
  std::string said = word.text;
  if (!word.phonemes.empty()) {
    const SpelledLine spelled = Spelled(source, word.phonemes);
    for (const auto& entry : spelled.entries) setup += " (lex.add.entry '" + entry + ")";
    said = spelled.text;
  }
  // Where the run-up word ends, in seconds, as the voice timed it.
  const fs::path run_up_end = Scratch(scratch, word.name + ".run-up");
  if (word.runUp) {
    // The file's name goes into the voice's code as a string.
    if (run_up_end.string().find_first_of("\"\\") != std::string::npos)
      Fail(source, "the scratch folder's path has a quote or a backslash: " + scratch.string());
    setup += " (set! after_synth_hooks (list (lambda (u) (let ((fd (fopen \"" + run_up_end.string() +
             "\" \"w\"))) (format fd \"%f\\n\" (item.feat (utt.relation.first u 'Word) "
             "\"R:SylStructure.daughtern.daughtern.end\")) (fclose fd)) u)))";
  }
  std::ofstream(text) << said << '\n';
  const auto spoken = Run({"text2wave", "-eval", "(begin " + setup + ")", "-o", wav.string(), text.string()});
  fs::remove(text);
  if (spoken.status != 0 || !fs::exists(wav) || spoken.output.find("ERROR") != std::string::npos)
    Fail(source, "festival cannot say '" + word.name + "': " + spoken.output);
  Audio audio = ReadAudio(source, wav, kVoiceRate, 1, effects);
  fs::remove(wav);
  if (word.runUp) {
    std::ifstream in(run_up_end);
    double end = -1;
    in >> end;
    fs::remove(run_up_end);
    auto cut = static_cast<size_t>(std::lround(std::max(0.0, end - *word.runUp) * kVoiceRate));
    if (!in || end <= 0 || cut >= audio.samples.size())
      Fail(source, "festival gave no end of the run-up of '" + word.name + "'");
    if (*word.runUp == 0) {
      // The run-up's last sound outlasts its timing a little: the cut goes where it has died
      // away, the quietest moment before the word's first sound (a b's closure still hums).
      const auto frame = static_cast<size_t>(kRunUpQuietFrame * kVoiceRate);
      const size_t limit = std::min(audio.samples.size(), cut + static_cast<size_t>(kRunUpDying * kVoiceRate));
      double quietest = std::numeric_limits<double>::infinity();
      size_t at = cut;
      for (size_t start = cut; start + frame <= limit; start += frame) {
        double energy = 0;
        for (size_t i = start; i < start + frame; ++i) energy += double{audio.samples[i]} * audio.samples[i];
        if (energy < quietest) {
          quietest = energy;
          at = start;
        }
      }
      cut = at;
    }
    audio.samples.erase(audio.samples.begin(), audio.samples.begin() + static_cast<std::ptrdiff_t>(cut));
  }
  CheckNotSilent(source, audio, "'" + word.name + "'");
  FinishVoice(audio, word.runUp.value_or(0) * kRunUpFade);
  return audio;
}

Audio RenderAbc(const fs::path& abc, bool loop, const fs::path& scratch) {
  const fs::path font = FindSoundFont();
  if (font.empty()) Fail(abc, "no MuseScore_General sound font in /usr/share/sounds");
  const fs::path midi = Scratch(scratch, abc.stem().string() + ".mid");
  const fs::path wav = Scratch(scratch, abc.stem().string() + ".wav");
  fs::remove(midi);
  const auto made = Run({"abc2midi", abc.string(), "-o", midi.string()});
  // abc2midi says "Error" and still exits 0.
  if (made.status != 0 || !fs::exists(midi) || made.output.find("Error") != std::string::npos) {
    Fail(abc, "abc2midi: " + made.output);
  }
  const double seconds = MidiSeconds(midi);
  if (seconds <= 0) Fail(abc, "the tune has no length");
  const auto synth = Run({"fluidsynth", "-n", "-i", "-q", "-F", wav.string(), "-r", std::to_string(kMusicRate), "-g",
                          "0.6", font.string(), midi.string()});
  fs::remove(midi);
  if (synth.status != 0 || !fs::exists(wav)) Fail(abc, "fluidsynth: " + synth.output);
  std::vector<std::string> trim;
  if (!loop) trim = {"reverse", "silence", "1", "0.01", "0.1%", "reverse"};
  // Effects are mono, like the synthesised ones and the voice, so that all clips of a kind
  // measure alike; music keeps its stereo.
  Audio audio = ReadAudio(abc, wav, kMusicRate, loop ? 2 : 1, trim);
  fs::remove(wav);
  CheckNotSilent(abc, audio, "the render");
  if (loop) {
    // The reverb and release after the tune's end belong to its start when it plays again.
    const auto length = static_cast<size_t>(std::lround(seconds * kMusicRate)) * audio.channels;
    for (size_t i = length; i < audio.samples.size(); ++i) audio.samples[i % length] += audio.samples[i];
    audio.samples.resize(length, 0.0f);
  }
  return audio;
}

std::string GuessPhonemes(const fs::path& list) {
  CheckVoice(list);
  std::string out;
  for (const Word& word : ParseWords(list, ReadText(list))) {
    std::string phonemes = word.phonemes;
    if (phonemes.empty()) {
      // The voice's lexicon, word by word, each vowel with its stress as the third column takes it.
      std::istringstream words(word.text);
      for (std::string w; words >> w;) {
        w.erase(std::remove_if(w.begin(), w.end(),
                               [](char c) { return std::isalpha(static_cast<unsigned char>(c)) == 0 && c != '\''; }),
                w.end());
        if (w.empty()) continue;
        const fs::path script = Scratch(fs::temp_directory_path() / "kivro-bake", "lookup.scm");
        // The word goes in as a Scheme string: quotes and backslashes cannot occur after the filter above.
        std::ofstream(script) << "(voice_" << kVoice << ")\n(print (lex.lookup \"" << w << "\"))\n";
        const auto said = RunCapture({"festival", "-b", script.string()});
        fs::remove(script);
        if (said.status != 0) Fail(list, "festival cannot look up '" + w + "'");
        // ("word" pos (((p h o n e s) stress) ...)): the phones, a stress digit after each vowel.
        std::string line = said.output;
        std::string phones;
        std::regex syllable("\\(\\(([a-z ]+)\\) ([0-9])\\)");
        for (auto it = std::sregex_iterator(line.begin(), line.end(), syllable); it != std::sregex_iterator(); ++it) {
          std::istringstream ps((*it)[1].str());
          for (std::string p; ps >> p;) phones += (phones.empty() ? "" : " ") + p + (IsVowel(p) ? (*it)[2].str() : "");
        }
        phonemes += (phonemes.empty() ? "" : std::string(" ") + kWordBreak + " ") + phones;
      }
    }
    out += word.name + " | " + word.text + " | " + phonemes + "\n";
  }
  return out;
}

void BakeWords(Context& context, const std::string& source, const fs::path& cache) {
  const fs::path path = context.content / source;
  context.inputs.insert(fs::absolute(path));
  const auto words = ParseWords(path, ReadText(path));
  const fs::path recordings = context.content / "words/recorded";
  const fs::path keys = cache / "voice";
  fs::create_directories(keys);
  // Words that have not changed since the last bake (same line, same recording) are kept.
  auto key_of = [&](const Word& word) {
    std::string key =
        kVoiceRecipe + "|" + word.text + "|" + word.phonemes + "|" + (word.runUp ? std::to_string(*word.runUp) : "");
    for (const char* extension : {".ogg", ".wav"}) {
      const fs::path recorded = recordings / (word.name + extension);
      std::error_code ec;
      if (fs::exists(recorded)) {
        key += "|" + recorded.string() + "|" + std::to_string(fs::file_size(recorded, ec)) + "|" +
               std::to_string(fs::last_write_time(recorded, ec).time_since_epoch().count());
      }
    }
    return key;
  };
  // Names are one folder of voice across all lists: a name that another list still holds is an error.
  auto claim = [&](const Word& word) {
    const fs::path owner_file = keys / (word.name + ".list");
    std::ifstream owner_in(owner_file);
    std::string owner;
    std::getline(owner_in, owner);
    if (!owner.empty() && owner != source && fs::exists(context.content / owner)) {
      for (const Word& other : ParseWords(context.content / owner, ReadText(context.content / owner))) {
        if (other.name == word.name) Fail(path, "'" + word.name + "' is also in " + owner);
      }
    }
    if (owner != source) std::ofstream(owner_file) << source << '\n';
  };
  std::vector<const Word*> todo;
  for (const Word& word : words) {
    claim(word);
    const fs::path out = context.out / "voice" / (word.name + ".ogg");
    context.outputs.push_back(out);
    for (const char* extension : {".ogg", ".wav"}) {
      if (fs::exists(recordings / (word.name + extension)))
        context.inputs.insert(fs::absolute(recordings / (word.name + extension)));
    }
    std::ifstream old(keys / (word.name + ".key"));
    std::string previous((std::istreambuf_iterator<char>(old)), std::istreambuf_iterator<char>());
    if (!fs::exists(out) || previous != key_of(word)) todo.push_back(&word);
  }
  // A few at a time: Ninja runs other bakes beside this one.
  for (size_t start = 0; start < todo.size(); start += kVoiceJobs) {
    std::vector<std::future<void>> jobs;
    for (size_t i = start; i < std::min(todo.size(), start + kVoiceJobs); ++i) {
      jobs.push_back(std::async(std::launch::async, [&, word = todo[i]] {
        const Audio audio = SpeakWord(path, *word, recordings, cache / "scratch");
        WriteOgg(path, audio, context.out / "voice" / (word->name + ".ogg"), cache / "scratch");
        std::ofstream(keys / (word->name + ".key")) << key_of(*word);
      }));
    }
    for (auto& job : jobs) job.get();
  }
}

double MusicLoudness(const fs::path& abc, const std::string& text) {
  static const std::regex kLine(R"(^%\s*loudness\s+(\S+)\s+LUFS\s*$)");
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::smatch m;
    if (!std::regex_match(line, m, kLine)) continue;
    char* end = nullptr;
    const std::string value = m[1].str();
    const double lufs = std::strtod(value.c_str(), &end);
    if (end != value.c_str() + value.size() || lufs < kMusicLufs - 10 || lufs > kMusicLufs)
      Fail(abc, "'" + line + "': the loudness is a number from " + std::to_string(kMusicLufs - 10) + " to " +
                    std::to_string(kMusicLufs) + " LUFS");
    return lufs;
  }
  return kMusicLufs;
}

void BakeMusic(Context& context, const std::string& source, const fs::path& cache) {
  const fs::path path = context.content / source;
  context.inputs.insert(fs::absolute(path));
  Audio audio = RenderAbc(path, true, cache / "scratch");
  Level(audio, MusicLoudness(path, ReadText(path)));
  const fs::path out = context.out / "music" / (path.stem().string() + ".ogg");
  WriteOgg(path, audio, out, cache / "scratch");
  context.outputs.push_back(out);
}

void BakeEffects(Context& context, const std::string& source, const fs::path& cache) {
  const fs::path path = context.content / source;
  context.inputs.insert(fs::absolute(path));
  if (path.extension() == ".abc") {
    Audio audio = RenderAbc(path, false, cache / "scratch");
    // The trim stops where the last note's release is still sounding: it fades out instead.
    Fade(audio, kEffectFadeIn, kTuneEffectFadeOut);
    Level(audio, kEffectLufs, kEffectCeiling);
    const fs::path out = context.out / "effects" / (path.stem().string() + ".ogg");
    WriteOgg(path, audio, out, cache / "scratch");
    context.outputs.push_back(out);
    return;
  }
  std::istringstream in(ReadText(path));
  int number = 0;
  std::vector<std::string> names;
  for (std::string line; std::getline(in, line);) {
    ++number;
    if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    if (Trimmed(line).empty()) continue;
    const auto parts = Split(line, '|');
    const std::string at = "line " + std::to_string(number) + ": ";
    if (parts.size() != 2 || !IsSafeName(parts[0]) || parts[1].empty()) {
      Fail(path, at + "expected 'name | sox synth arguments'");
    }
    if (std::find(names.begin(), names.end(), parts[0]) != names.end()) Fail(path, at + parts[0] + " is listed twice");
    names.push_back(parts[0]);
    std::vector<std::string> argv{"sox", "-R", "-V1", "-n",  "-r", std::to_string(kMusicRate),
                                  "-c",  "1",  "-t",  "f32", "-",  "synth"};
    std::istringstream args(parts[1]);
    for (std::string a; args >> a;) argv.push_back(a);
    const auto made = RunCapture(argv);
    if (made.status != 0) Fail(path, at + parts[0] + ": sox: " + made.output);
    Audio audio;
    audio.rate = kMusicRate;
    audio.channels = 1;
    audio.samples.resize(made.output.size() / sizeof(float));
    std::memcpy(audio.samples.data(), made.output.data(), audio.samples.size() * sizeof(float));
    CheckNotSilent(path, audio, parts[0]);
    Fade(audio, kEffectFadeIn, kEffectFadeOut);
    Level(audio, kEffectLufs, kEffectCeiling);
    const fs::path out = context.out / "effects" / (parts[0] + ".ogg");
    WriteOgg(path, audio, out, cache / "scratch");
    context.outputs.push_back(out);
  }
}

}  // namespace bake
