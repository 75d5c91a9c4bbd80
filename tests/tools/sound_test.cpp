/*
 * Tests the sound bakers by decoding what they write and measuring length, peak, edges and
 * loudness. Tones made by Sine first pin down the loudness meter and the leveller, and the tests
 * of words, music and effects then rely on that meter. Those bakes write to the fixture's out
 * folder and keep their cache under its root. Other tests call the text parsers, the lexicon
 * builder and the listening targets directly. Bad sources run through the bake program to check
 * exit status and message.
 */
#include "sound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "error.h"
#include "fixture.h"
#include "listen.h"
#include "process.h"

namespace bake {
namespace {

using SoundTest = testing::ContentFolder;

// An amplitude of 0 gives silence of the wanted length. A fraction of a sample at the end is
// dropped.
Audio Sine(double amplitude, double hz, double seconds, int rate = 48000) {
  Audio audio;
  audio.rate = rate;
  audio.samples.resize(static_cast<size_t>(seconds * rate));
  for (size_t i = 0; i < audio.samples.size(); ++i) {
    audio.samples[i] = static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * hz * i / rate));
  }
  return audio;
}

TEST(Loudness, MeasuresReferenceTonesAndGatesSilence) {
  // A full-scale 1 kHz sine on one channel reads -3.01 LUFS; half scale 6 dB less.
  EXPECT_NEAR(IntegratedLoudness(Sine(1.0, 997, 3)), -3.01, 0.1);
  // Half the amplitude is 6.02 dB less, so -3.01 becomes -9.03. The other sample rate shows that
  // the measurement follows the rate. A tone of 997 Hz does not fall on the same few phases again
  // and again, as 1000 Hz would at 48000.
  EXPECT_NEAR(IntegratedLoudness(Sine(0.5, 997, 3, 44100)), -9.03, 0.1);
  // Silence around a tone is gated out: the tone's loudness is what counts (the blocks that
  // straddle its start pass the gate and pull it down a little).
  Audio padded = Sine(0.5, 997, 2);
  // Four seconds of silence before two of tone: a plain average would read 10 log10(1/3), about
  // 4.8 dB, too low, far outside the tolerance.
  padded.samples.insert(padded.samples.begin(), size_t{48000} * 4, 0.0f);
  EXPECT_NEAR(IntegratedLoudness(padded), -9.03, 0.5);
  // The K-weighting lowers deep bass.
  EXPECT_LT(IntegratedLoudness(Sine(0.5, 30, 3)), -9.03 - 3);
  // Silence has no blocks to average and reads as infinite, so callers must be ready for a value
  // that is not finite.
  EXPECT_TRUE(std::isinf(IntegratedLoudness(Sine(0, 997, 1))));
}

TEST(Loudness, LevelsToTheTargetAndLimitsPeaks) {
  Audio quiet = Sine(0.01, 440, 1);
  // Level changes the audio in place and returns the loudness it reached, not the gain.
  EXPECT_NEAR(Level(quiet, -18), -18, 0.1);
  // A spiky clip would need peaks above full scale to reach the target; the limiter holds them.
  Audio spiky = Sine(0.02, 440, 2);
  // One spike each tenth of a second. A gain of 20 dB alone would take 0.9 to 9.0, so the target
  // is out of reach without limiting.
  for (size_t i = 0; i < spiky.samples.size(); i += 4800) spiky.samples[i] = 0.9f;
  EXPECT_NEAR(Level(spiky, -10), -10, 0.75) << "what the limiter takes is mostly made up";
  // 0.89 is about -1 dBFS; the small extra is for float rounding.
  EXPECT_LE(Peak(spiky), 0.89 + 1e-6);
}

TEST_F(SoundTest, SpokenWordsAreTrimmedSoftEdgedAndNearTheVoiceLevel) {
  // A line holds a name, the text to speak and, if wanted, phonemes. What follows a # is a
  // comment, also at the end of a line.
  Write("words/colours.txt",
        "# colours\nyellow | yellow\nbig | big  # a short one\ntwo | two | t uw1\noval | oval\nten | ten\n");
  BakeWords(context_, "words/colours.txt", root_ / "cache");
  for (const char* name : {"yellow", "big", "two", "oval", "ten"}) {
    SCOPED_TRACE(name);
    const auto file = context_.out / "voice" / (std::string(name) + ".ogg");
    const Audio audio = ReadAudio(file, file, kVoiceRate, 1);
    EXPECT_NEAR(IntegratedLoudness(audio), kVoiceLufs, 1.0);
    EXPECT_GT(audio.Seconds(), 0.15);
    EXPECT_LT(audio.Seconds(), 1.2);  // the voice pads a word with silence; the trim takes it off
    EXPECT_LE(Peak(audio), kEncodedCeiling);
    // No hard cut: the sound starts and stops from near silence, never at a step.
    const auto [head, tail] = Edges(audio, 0.001);
    // These are the levels of the first and last millisecond; the 10 ms pair further down is the
    // stricter test of the fades.
    EXPECT_LT(head, -30);
    EXPECT_LT(tail, -35);
    // A word cut at its sound, without the margin and the fades, is 20 to 40 dB louder here.
    const auto [softHead, softTail] = Edges(audio, 0.01);
    EXPECT_LT(softHead, -47) << "the first 10 ms rise from silence";
    EXPECT_LT(softTail, -50) << "the last 10 ms fade away";
  }
}

TEST_F(SoundTest, AnEncodedFileNeverPeaksAboveTheCeiling) {
  // A square wave just under full scale: Vorbis rings at its edges and would clip.
  Audio square;
  square.rate = kVoiceRate;
  square.samples.resize(kVoiceRate);
  // Integer division makes runs of 40 samples, so one period is 80 samples.
  for (size_t i = 0; i < square.samples.size(); ++i) square.samples[i] = (i / 40) % 2 == 0 ? 0.98f : -0.98f;
  const auto file = context_.out / "hot.ogg";
  WriteOgg("hot", square, file, root_ / "cache");
  const Audio decoded = ReadAudio(file, file, kVoiceRate, 1);
  EXPECT_LE(Peak(decoded), kEncodedCeiling);
  // The ceiling alone would also be met by a nearly silent file, so this sets a floor as well.
  EXPECT_GT(Peak(decoded), 0.5) << "only as much softer as it must be";
}

TEST(Words, PhonemesBecomeSyllablesWithStress) {
  struct Case {
    const char* phonemes;
    const char* entry;
  };
  // A digit on a vowel is its stress. Each syllable has one vowel; consonants between vowels open
  // the next syllable, and those after the last vowel close the last one. With no digits the first
  // syllable is stressed and the rest are not, as in "hh eh l ow".
  for (const Case& c :
       {Case{"t uw", "(\"w\" nil (((t uw) 1)))"},
        Case{"t r ay1 s eh0 r ax0 t aa1 p s", "(\"w\" nil (((t r ay) 1) ((s eh) 0) ((r ax) 0) ((t aa p s) 1)))"},
        Case{"ax0 p ae1 l", "(\"w\" nil (((ax) 0) ((p ae l) 1)))"},
        Case{"hh eh l ow", "(\"w\" nil (((hh eh) 1) ((l ow) 0)))"}, Case{"ae1 p l", "(\"w\" nil (((ae p l) 1)))"}}) {
    SCOPED_TRACE(c.phonemes);
    EXPECT_EQ(LexiconEntry("w.txt", "w", c.phonemes), c.entry);
  }
  // Refused are no phonemes, no vowel, a digit on a consonant, and capitals. Quotes and brackets
  // are refused too, since they would end the entry early and spoil its syntax.
  for (const char* bad : {"", "s t", "t1 uw", "t \") uw", "T UW"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(LexiconEntry("w.txt", "w", bad), BakeError);
  }
}

TEST(Words, EachWordOfALineWithPhonemesIsSpokenAsAWordOfItsOwn) {
  const SpelledLine line = Spelled("w.txt", "ax0 / t r ay1 s eh0 r ax0 t aa1 p s");
  // The slash parts the words. Each gets a made-up name ending in a, b and so on; the text lists
  // those names in order and the entries give their sounds.
  EXPECT_EQ(line.text, "kivrospelleda kivrospelledb");
  EXPECT_EQ(line.entries,
            (std::vector<std::string>{"(\"kivrospelleda\" nil (((ax) 0)))",
                                      "(\"kivrospelledb\" nil (((t r ay) 1) ((s eh) 0) ((r ax) 0) ((t aa p s) 1)))"}));
  EXPECT_EQ(Spelled("w.txt", "t uw1").text, "kivrospelleda");
  // An empty part is an error at the start, in the middle and at the end, even when only a blank
  // follows the slash.
  for (const char* bad : {"ax / ", "ax /", "/ t uw", "ax // t uw"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(Spelled("w.txt", bad), BakeError);
  }
}

TEST(Listening, EachTargetNamesTheClipsThatMissIt) {
  const ClipFigures good{.name = "dog",
                         .text = "dog",
                         .pitchHz = 160,
                         .movement = 3,
                         .bandwidthHz = 12000,
                         .peakDb = -4,
                         .headDb = -60,
                         .tailDb = -62,
                         .heard = 4,
                         .heardAs = ""};
  // Joins the missed targets into one string, so an empty string means that all were met and an
  // unexpected miss shows by name.
  auto missed = [](const std::vector<ClipFigures>& clips) {
    std::string out;
    for (const Target& t : Targets(clips))
      if (!t.met) out += (out.empty() ? "" : "; ") + t.what + ": " + t.figure;
    return out;
  };
  std::vector<ClipFigures> clips(266, good);
  EXPECT_EQ(missed(clips), "");
  // The lambdas capture nothing, so they convert to the plain function pointer `spoil`.
  struct Case {
    const char* what;
    void (*spoil)(ClipFigures&);
    const char* missed;
  };
  for (const Case& c : {
           Case{"hot", [](ClipFigures& f) { f.peakDb = -0.5; },
                "peak after encoding: highest -0.5 dBFS; missed by cat"},
           Case{"hard start", [](ClipFigures& f) { f.headDb = -20; }, "fades: loudest edge -20.0 dBFS; missed by cat"},
           Case{"hard end", [](ClipFigures& f) { f.tailDb = -30; }, "fades: loudest edge -30.0 dBFS; missed by cat"},
           Case{"dull", [](ClipFigures& f) { f.bandwidthHz = 4200; },
                "content of every clip: lowest up to 4.2 kHz; missed by cat"},
       }) {
    SCOPED_TRACE(c.what);
    // A fresh copy for each case keeps one fault from showing up in the next. One clip in 266
    // cannot move a median, so just the per-clip target should miss.
    auto spoilt = clips;
    // The other clips are all called "dog", so the message shows whether the right one was picked.
    spoilt[7].name = "cat";
    c.spoil(spoilt[7]);
    EXPECT_EQ(missed(spoilt), c.missed);
  }
  // Medians: a low, dull voice misses although no clip is below the floor.
  auto low = clips;
  for (auto& c : low) {
    c.pitchHz = 140;
    c.bandwidthHz = 9000;
  }
  // 9 kHz passes as the lowest content of a clip but not as the median, so the two limits are
  // separate.
  EXPECT_EQ(missed(low), "median pitch: 140.0 Hz; median content: up to 9.0 kHz");
  // 250 of 266 understood is the mark; one fewer misses it.
  for (int i = 0; i < 16; ++i) clips[static_cast<size_t>(i)].heard = 2;
  // A `heard` of 2 does not count as understood while 4 does, so 16 spoilt clips leave exactly
  // 250.
  EXPECT_EQ(missed(clips), "");
  clips[16].heard = 1;
  clips[16].name = "owl";
  // The first 27 characters end within "missed"; the names that follow are checked just for the
  // owl.
  EXPECT_EQ(missed(clips).substr(0, 27), "recognised: 249 of 266; mis");
  EXPECT_NE(missed(clips).find(" owl"), std::string::npos);
  // Not asked, the recogniser has no target.
  for (auto& c : clips) c.heard = -1;
  // -1 stands for not asked. Were it counted as not understood, the result would be 0 of 266.
  EXPECT_EQ(missed(clips), "");
}

TEST(Loudness, MeasuresOneSoundWhereAnotherSounds) {
  // The voice speaks two seconds in four; the music is soft from just before until just after it
  // and loud in the pauses. Over the whole run the two come close, while the voice speaks it
  // stands well above the music.
  Audio voice = Sine(0, 440, 12), music = Sine(0, 220, 12);
  for (size_t i = 0; i < voice.samples.size(); ++i) {
    const double t = std::fmod(static_cast<double>(i) / 48000, 4);
    // In each cycle of 4 seconds the music stays soft for half a second on either side of the
    // voice. That is longer than the 400 ms block of the loudness standard, so a block that
    // catches the edge of the voice holds no loud music.
    const bool speaking = t >= 1 && t < 3, ducked = t >= 0.5 && t < 3.5;
    voice.samples[i] = speaking ? static_cast<float>(0.3 * std::sin(2 * std::numbers::pi * 440 * i / 48000)) : 0;
    music.samples[i] = static_cast<float>((ducked ? 0.01 : 0.3) * std::sin(2 * std::numbers::pi * 220 * i / 48000));
  }
  const auto blocks = BlockPowers(voice);
  const auto speaking = AudibleBlocks(blocks);
  // The voice's choice of blocks is applied to the music. This works because both sounds have the
  // same length and rate, so equal indexes mean equal times.
  const double v = LoudnessOf(blocks, speaking), m = LoudnessOf(BlockPowers(music), speaking);
  EXPECT_NEAR(v, IntegratedLoudness(voice), 0.01);
  EXPECT_LT(IntegratedLoudness(voice) - IntegratedLoudness(music), 3);
  // While the voice speaks the amplitudes are 0.3 and 0.01, a ratio of 30 or about 29.5 dB.
  EXPECT_GT(v - m, 15);
  // With no block chosen there is nothing to average; the result is infinite, as for silence.
  EXPECT_TRUE(std::isinf(LoudnessOf(blocks, std::vector<bool>(blocks.size(), false))));
}

TEST_F(SoundTest, ANameBelongsToOneListOnly) {
  Write("words/a.txt", "cat | cat\n");
  Write("words/b.txt", "cat | kitty\n");
  BakeWords(context_, "words/a.txt", root_ / "cache");
  // Both lists would write voice/cat.ogg. The clash must be noticed across separate bakes, since
  // the two lists are never read together.
  EXPECT_THROW(BakeWords(context_, "words/b.txt", root_ / "cache"), BakeError);
  // Once the first list lets it go, the other may have it.
  Write("words/a.txt", "dog | dog\n");
  // Baking the first list again is what frees the name; changing its text alone is not enough for
  // the test.
  BakeWords(context_, "words/a.txt", root_ / "cache");
  EXPECT_NO_THROW(BakeWords(context_, "words/b.txt", root_ / "cache"));
}

TEST_F(SoundTest, ARecordingTakesThePlaceOfTheSynthesisedWord) {
  Write("words/list.txt", "cow | cow\n");
  std::filesystem::create_directories(context_.content / "words/recorded");
  const auto recording = context_.content / "words/recorded/cow.wav";
  // Run is qualified because ::testing::Test has a member of that name, which would be found first
  // inside a test body.
  ASSERT_EQ(
      bake::Run({"sox", "-n", "-r", "22050", "-c", "1", recording.string(), "synth", "1.5", "sine", "300"}).status, 0);
  BakeWords(context_, "words/list.txt", root_ / "cache");
  const auto file = context_.out / "voice/cow.ogg";
  const Audio audio = ReadAudio(file, file, kVoiceRate, 1);
  // The recording's 1.5 s plus 0.11 s of added margin. A spoken "cow" would be far shorter, so the
  // length shows which source was used.
  EXPECT_NEAR(audio.Seconds(), 1.5 + 0.03 + 0.08, 0.05);
  EXPECT_NEAR(IntegratedLoudness(audio), kVoiceLufs, 0.5);
}

TEST_F(SoundTest, MusicLoopsAtTheTunesLengthWithItsTailFoldedOn) {
  // Three bars at 120 beats a minute end on a rest: exactly 6 seconds.
  Write("music/menu.abc",
        "X:1\nT:Menu\nM:4/4\nL:1/8\nQ:1/4=120\nK:C\n%%MIDI program 10\nCDEF GABc | c2 B2 A2 G2 | z8 |\n");
  BakeMusic(context_, "music/menu.abc", root_ / "cache");
  const auto file = context_.out / "music/menu.ogg";
  const Audio audio = ReadAudio(file, file, kMusicRate, 2);
  // The length must match to the frame: one frame more or less would shift the beat at each loop.
  EXPECT_EQ(audio.Frames(), static_cast<size_t>(6 * kMusicRate));
  EXPECT_NEAR(IntegratedLoudness(audio), kMusicLufs, 1.0);
  // The last bar is a rest, yet it rings with the reverb of the bar before (heard when it loops),
  // and the tail after the tune's end has landed on the start.
  Audio rest = audio;
  // A bar lasts 2 s, so 4 s in is the start of the third bar, the rest. The factor 2 is for the
  // interleaved stereo samples.
  const auto bar_four = static_cast<ptrdiff_t>(4 * kMusicRate) * 2;
  rest.samples.assign(audio.samples.begin() + bar_four,
                      audio.samples.begin() + bar_four + ptrdiff_t{kMusicRate / 5} * 2);
  EXPECT_GT(Peak(rest), 1e-3);
}

TEST_F(SoundTest, ADenseTuneMayBeLevelledLower) {
  Write("music/dense.abc",
        "X:1\nT:Dense\n% loudness -27.5 LUFS\nM:4/4\nL:1/8\nQ:1/4=120\nK:C\n%%MIDI program 10\nCDEF GABc |\n");
  BakeMusic(context_, "music/dense.abc", root_ / "cache");
  const auto file = context_.out / "music/dense.ogg";
  EXPECT_NEAR(IntegratedLoudness(ReadAudio(file, file, kMusicRate, 2)), -27.5, 0.5);
  // A comment that mentions loudness without giving a level in LUFS is ordinary text and leaves
  // the default in place.
  EXPECT_EQ(MusicLoudness("a.abc", "X:1\n% loudness of the bass\n"), kMusicLufs);
  // Once a level is given it must be a proper number within range: -20 is too loud, -40 too soft
  // and -2x7 is no number.
  for (const char* wrong : {"% loudness -20 LUFS\n", "% loudness -40 LUFS\n", "% loudness -2x7 LUFS\n"}) {
    SCOPED_TRACE(wrong);
    EXPECT_THROW(MusicLoudness("a.abc", wrong), BakeError);
  }
}

TEST_F(SoundTest, EffectsFromSynthLinesAndTunesAreMonoAndLevelledAlike) {
  Write("effects/synth.txt", "pop | 0.08 sine 900-300 fade 0 0.08 0.05\nboing | 0.5 sine 200 fade 0 0.5 0.3\n");
  Write("effects/chime.abc", "X:1\nT:Chime\nM:4/4\nL:1/8\nQ:1/4=160\nK:C\n%%MIDI program 9\nCEGc|\n");
  // A text file bakes one effect per line, named by the line; a tune bakes one effect, named after
  // its file.
  BakeEffects(context_, "effects/synth.txt", root_ / "cache");
  BakeEffects(context_, "effects/chime.abc", root_ / "cache");
  for (const char* name : {"pop", "boing", "chime"}) {
    SCOPED_TRACE(name);
    const auto file = context_.out / "effects" / (std::string(name) + ".ogg");
    // The channel count is asked of the file itself, since ReadAudio below is told to deliver one
    // channel.
    EXPECT_EQ(bake::Run({"sox", "--i", "-c", file.string()}).output, "1\n");
    EXPECT_NEAR(IntegratedLoudness(ReadAudio(file, file, kMusicRate, 1)), kEffectLufs, 1.0);
  }
}

// `kind` is the program's subcommand. `message` has to appear in the output together with the full
// path of the source.
struct BadSound {
  const char* what;
  const char* kind;
  const char* rel;
  const char* text;
  const char* message;
};

void PrintTo(const BadSound& bad, std::ostream* os) { *os << bad.what; }

class BadSoundTest : public testing::ContentFolder, public ::testing::WithParamInterface<BadSound> {};

TEST_P(BadSoundTest, StopsTheBakeWithTheFileName) {
  const BadSound& bad = GetParam();
  Write(bad.rel, bad.text);
  const auto result = RunCapture({KIVRO_BAKE_PROGRAM, "--content", context_.content.string(), "--out",
                                  context_.out.string(), "--cache", (root_ / "cache").string(), bad.kind, bad.rel});
  EXPECT_NE(result.status, 0);
  EXPECT_NE(result.output.find((context_.content / bad.rel).string()), std::string::npos) << result.output;
  EXPECT_NE(result.output.find(bad.message), std::string::npos) << result.output;
}

// The last three cases cover the run-up: it needs two words parted by a slash, a length from 0 to
// 100 ms, and the unit written out.
INSTANTIATE_TEST_SUITE_P(
    Sounds, BadSoundTest,
    ::testing::Values(
        BadSound{"silent tune", "music", "music/quiet.abc", "X:1\nT:Q\nM:4/4\nL:1/4\nK:C\nz4|z4|\n", "silent"},
        BadSound{"broken tune", "music", "music/broken.abc", "T:No\nK:C\nCDE|\n", "abc2midi"},
        BadSound{"unknown synth", "effect", "effects/synth.txt", "buzz | 0.3 noisy 200\n", "buzz"},
        BadSound{"word without text", "words", "words/a.txt", "cat |\n", "line 1"},
        BadSound{"name that leaves the folder", "words", "words/b.txt", "../../x | hello\n", "bad name"},
        BadSound{"name twice", "words", "words/c.txt", "cat | cat\ncat | kitty\n", "listed twice"},
        BadSound{"run up without its word", "words", "words/d.txt", "red | red | r eh1 d | 40 ms\n", "two words"},
        BadSound{"run up too long", "words", "words/e.txt", "red | red | hh er1 / r eh1 d | 400 ms\n", "0 to 100 ms"},
        BadSound{"run up without its unit", "words", "words/f.txt", "red | red | hh er1 / r eh1 d | 40\n", "run-up"}),
    [](const auto& info) {
      std::string name = info.param.what;
      for (char& c : name) {
        if (c == ' ') c = '_';
      }
      return name;
    });

TEST(Words, ParsesNamesTextAndPhonemes) {
  // Comments and blank lines give no word. Blanks around the bars are trimmed, while those inside
  // the text stay.
  const auto words = ParseWords("w.txt", "# header\n\nCloud_1 | big\n two|t w o | t uw \n");
  ASSERT_EQ(words.size(), 2U);
  EXPECT_EQ(words[0].name, "Cloud_1");
  EXPECT_EQ(words[0].text, "big");
  EXPECT_EQ(words[0].phonemes, "");
  EXPECT_EQ(words[1].text, "t w o");
  EXPECT_EQ(words[1].phonemes, "t uw");
  EXPECT_FALSE(words[1].runUp);
  // A run-up is stored in seconds, so 40 ms becomes 0.04. If it were missing, value_or would make
  // the comparison fail instead of throwing.
  EXPECT_DOUBLE_EQ(ParseWords("w.txt", "red | red | hh er1 / r eh1 d | 40 ms\n")[0].runUp.value_or(0), 0.04);
}

TEST_F(SoundTest, ARunUpWordIsCutAwayButForItsEnd) {
  // Both entries speak the same phonemes; they differ just in that the second keeps only the last
  // 40 ms of "her".
  Write("words/run.txt", "her-red | her red | hh er1 / r eh1 d\nred | red | hh er1 / r eh1 d | 40 ms\n");
  BakeWords(context_, "words/run.txt", root_ / "cache");
  auto seconds = [&](const char* name) {
    const auto file = context_.out / "voice" / (std::string(name) + ".ogg");
    return ReadAudio(file, file, kVoiceRate, 1).Seconds();
  };
  // "her" lasts about 0.2 s; all but its last 40 ms goes.
  EXPECT_GT(seconds("her-red") - seconds("red"), 0.1);
  const auto file = context_.out / "voice" / "red.ogg";
  const auto [head, tail] = Edges(ReadAudio(file, file, kVoiceRate, 1), 0.001);
  EXPECT_LT(head, -30) << "the cut is faded in";
}

TEST_F(SoundTest, ARunUpCutAwayWholeLeavesNoneOfItsSoundBeforeTheWord) {
  Write("words/whole.txt", "two | two | hh er1 / t uw1 | 0 ms\n");
  BakeWords(context_, "words/whole.txt", root_ / "cache");
  const auto file = context_.out / "voice" / "two.ogg";
  const Audio audio = ReadAudio(file, file, kVoiceRate, 1);
  // The run-up's vowel outlasts its timing into the t's closure: a cut at its end would leave a
  // grunt, then the closure's silence, then the word.
  const double quiet = Peak(audio) * std::pow(10.0, -50.0 / 20);
  // Frames of 5 ms are short enough for a closure's silence to fill at least one whole frame.
  const auto frame = static_cast<size_t>(0.005 * kVoiceRate);
  size_t first = 0;
  while (first < audio.samples.size() && std::fabs(audio.samples[first]) < Peak(audio) * 0.01) ++first;
  // Starting at the first sample above 1% of the peak, up to 20 frames or 100 ms are checked. The
  // bound counts whole frames, so the inner loop stays within the samples even when the clip is
  // shorter.
  for (size_t at = first; at + frame <= std::min(audio.samples.size(), first + 20 * frame); at += frame) {
    float loudest = 0;
    for (size_t i = at; i < at + frame; ++i) loudest = std::max(loudest, std::fabs(audio.samples[i]));
    // A frame more than 50 dB below the peak means a pause after the first sound, which is what a
    // leftover grunt before the word would leave.
    EXPECT_GT(loudest, quiet) << "silence " << (at - first) * 1000 / kVoiceRate << " ms into the sound";
  }
}

}  // namespace
}  // namespace bake
