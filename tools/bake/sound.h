// Baking sound: spoken words (festival), looping music and effects (ABC or sox synth), all
// levelled by measured loudness and written as Ogg Vorbis.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "loudness.h"
#include "picture.h"

namespace bake {

// With the sound card's output gain a game's whole mix is about -18 LUFS, the voice well above
// the music (kivro-mix measures it).
inline constexpr double kVoiceLufs = -18;
inline constexpr double kEffectLufs = -20;
inline constexpr double kMusicLufs = -25;
/// Effects sound over the music and the voice: their peaks stay lower than a clip's usual 0.89.
inline constexpr double kEffectCeiling = 0.6;
/// Spoken clips peak lower than the others (-4 dBFS before encoding): a name spoken while the one
/// before still sounds adds to it without reaching the output limiter, and Vorbis rarely lifts a
/// clip past the ceiling that every encoded file keeps.
inline constexpr double kVoiceCeiling = 0.63;
/// The highest sample of any encoded file, decoded (-1 dBFS); a hotter file is encoded again softer.
inline constexpr double kEncodedCeiling = 0.891;
inline constexpr double kEncodeMargin = 0.97;
inline constexpr int kEncodeAttempts = 4;
inline constexpr int kVoiceRate = 32000;
inline constexpr int kMusicRate = 44100;

/// Decodes any file sox reads into floats at `rate` and `channels`, through sox `effects` (such
/// as trimming). A failing sox is a BakeError naming `source`.
Audio ReadAudio(const std::filesystem::path& source, const std::filesystem::path& file, int rate, int channels,
                const std::vector<std::string>& effects = {});

/// Encodes to Ogg Vorbis at `path` (through a raw file in `scratch`), softer where needed so that
/// the decoded file peaks at or below kEncodedCeiling.
void WriteOgg(const std::filesystem::path& source, const Audio& audio, const std::filesystem::path& path,
              const std::filesystem::path& scratch);

/// Length of a standard MIDI file in seconds, to its last event (end-of-track included, so
/// that closing rests count), rounded to whole bars when the file has a time signature.
double MidiSeconds(const std::filesystem::path& midi);

/// The sound font for music: MuseScore General (sf2, or its sf3 form); empty when none.
std::filesystem::path FindSoundFont();

/// One line of a word list.
struct Word {
  std::string name;
  std::string text;
  std::string phonemes;  // empty: the voice reads `text`; words apart by `/`
  /// Seconds of the first word kept before the others; none: no run-up. That word is a run-up:
  /// the voice starts a word after silence abruptly, while after the run-up the word's first
  /// sound has the length and onset it has within a sentence. The rest of the run-up is cut
  /// away; with 0 all of its sound is, up to where it has died away (in the closure of a p or t).
  std::optional<double> runUp;
};

/// Parses `name | spoken text | phonemes | run-up`, `#` comments and blank lines; the run-up
/// (such as `40 ms`, 0 to 100 ms) needs phonemes of at least two words. Names are letters, digits, `_`, `-`
/// and `.` (they become file names) and unique in the list.
std::vector<Word> ParseWords(const std::filesystem::path& source, const std::string& text);

/// A lexicon entry of the voice that says `word` as `phonemes` (US English phones, a stress digit
/// after a vowel where the first syllable should not carry it), in syllables.
std::string LexiconEntry(const std::filesystem::path& source, const std::string& word, const std::string& phonemes);

/// What the voice is given for a line with phonemes: a lexicon entry for each word (the
/// phonemes' groups between `/`) and the text of made-up words that says them with their breaks.
struct SpelledLine {
  std::vector<std::string> entries;
  std::string text;
};
SpelledLine Spelled(const std::filesystem::path& source, const std::string& phonemes);

/// Raised-cosine fades over the first and last seconds given.
void Fade(Audio& audio, double in_seconds, double out_seconds);

/// Speaks one word into a levelled clip with soft edges (or does the same with its recording
/// when one exists).
Audio SpeakWord(const std::filesystem::path& source, const Word& word, const std::filesystem::path& recordings,
                const std::filesystem::path& scratch);

/// Renders an ABC tune to audio: music (`loop`) in stereo with the tail after the tune's length
/// folded onto its start, an effect in mono with its trailing silence trimmed.
Audio RenderAbc(const std::filesystem::path& abc, bool loop, const std::filesystem::path& scratch);

/// What the voice makes of each word of a list, as `name | text | phonemes` (words apart by `/`),
/// for checking short and odd words (copy a line back into the list to override a guess).
std::string GuessPhonemes(const std::filesystem::path& list);

/// The loudness a tune is levelled to: kMusicLufs, or a `% loudness <LUFS> LUFS` line of its
/// ABC text for a tune that is dense all through, so that it sits as low under a word as the
/// others (at most kMusicLufs and at least 10 LU below it).
double MusicLoudness(const std::filesystem::path& abc, const std::string& text);

void BakeWords(Context& context, const std::string& source, const std::filesystem::path& cache);
void BakeMusic(Context& context, const std::string& source, const std::filesystem::path& cache);
/// `effects/<name>.abc`, or `effects/synth.txt` with lines `name | sox synth arguments`.
void BakeEffects(Context& context, const std::string& source, const std::filesystem::path& cache);

}  // namespace bake
