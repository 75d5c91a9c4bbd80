// The sound service, the pronunciation player, the praise voice and a menu's output level, heard
// through a recording audio port.
#include "engine/audio.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/storage.h"
#include "shell/audio_manager.h"
#include "shell/audio_spell.h"
#include "shell/game_events.h"
#include "shell_fixture.h"

namespace kivro::testing {
namespace {

using engine::AudioClipPtr;

/// Keeps time like a mixer and remembers every clip that started, with its voice's last gain.
class RecordingDevice final : public engine::AudioDevice {
 public:
  // The position grows with each Update and is not wrapped for loops, so it is the time since the
  // voice started.
  struct Voice {
    AudioClipPtr clip;
    float gain;
    bool loop;
    double position = 0;
  };
  // This history only grows, whereas a voice leaves the map when it is stopped. Tests can
  // therefore count on an index into it staying valid.
  std::vector<std::string> started;
  std::map<uint32_t, Voice> voices;
  // Voice numbers start at 1, so 0 is never given to a voice.
  uint32_t next = 1;

  uint32_t Start(const AudioClipPtr& clip, float gain, float, bool loop) override {
    started.push_back(clip->name);
    voices[next] = {clip, gain, loop};
    return next++;
  }
  void Stop(uint32_t voice) override { voices.erase(voice); }
  void SetPaused(uint32_t, bool) override {}
  // A voice that was already stopped is ignored; creating an entry for it here would make a voice
  // without a clip.
  void Set(uint32_t voice, float gain, float) override {
    if (auto it = voices.find(voice); it != voices.end()) it->second.gain = gain;
  }
  // A looping voice plays until it is stopped; another ends when its position reaches the clip's
  // length, for example after 0.5 s for a default test clip. Its entry remains in the map.
  bool Playing(uint32_t voice) const override {
    auto it = voices.find(voice);
    return it != voices.end() && (it->second.loop || it->second.position < it->second.clip->length());
  }
  float Position(uint32_t voice) const override {
    auto it = voices.find(voice);
    return it == voices.end() ? 0.0f : static_cast<float>(it->second.position);
  }
  void SetMasterGain(float gain) override { master = gain; }
  float master = 1;
  void Update(float dt) override {
    for (auto& [id, v] : voices) v.position += dt;
  }
  /// The clip that the source's own voice plays, if any.
  std::string Playing(const engine::AudioSource& source) const {
    // Looks the source up by its voice number, so one-shot effects on other voices do not count.
    // The name is still returned after the clip has run out, until the voice is stopped.
    auto it = voices.find(source.voice);
    return it == voices.end() ? "" : it->second.clip->name;
  }
};

// At 100 samples a second, 0.5 s makes 50 silent samples: enough for a real length without storing
// much.
AudioClipPtr Clip(const std::string& name, float seconds = 0.5f) {
  auto clip = std::make_shared<engine::AudioClip>();
  clip->name = name;
  clip->sampleRate = 100;
  clip->samples.assign(static_cast<size_t>(seconds * 100), 0);
  return clip;
}

class AudioTest : public ShellTest {
 protected:
  void SetUp() override {
    auto owned = std::make_unique<RecordingDevice>();
    // The device is handed over in the next line, so a plain pointer is kept for the checks. It
    // may be used while the device is installed.
    device = owned.get();
    // Installed before the world and its audio system are set up, so that they find the recorder
    // from the start.
    engine::AudioDevice::Install(std::move(owned));
    engine::Prefs::Open("");
    WorldTest::SetUp();
    world.AddSystem<engine::AudioSystem>();
    engine::Object& o = world.CreateObject("sound");
    source = &o.Add<engine::AudioSource>();
    source->loop = true;
    service = &o.Add<AudioManager>();
    // The order gives the index used in PlayByIndex: 0 wrong, 1 appear, 2 right, 3 win, 4 pop.
    effects = {Clip("wrong"), Clip("appear"), Clip("right"), Clip("win"), Clip("pop")};
    service->audioClips = effects;
    Frame();
  }
  void TearDown() override {
    // The world goes first: components that still hold voices can then reach the device while they
    // are being destroyed.
    WorldTest::TearDown();
    engine::AudioDevice::Install(nullptr);
  }
  /// A scene's pronunciation player with one recording (when `recorded`), pronunciation on.
  AudioSpellController& Player(bool recorded) {
    // The setting is stored before the player is created and runs its first frame, so that the
    // player comes up with pronunciation on.
    engine::Prefs::SetInt(kPronunciationKey, 1);
    engine::Object& o = world.CreateObject("spell");
    auto& voice = o.Add<engine::AudioSource>();
    auto& player = o.Add<AudioSpellController>();
    player.spellBase.audioSource = &voice;
    if (recorded) player.spellBase.spellIteams = {SpellIteam("Cloud_1", Clip("big", 0.4f))};
    Frame();
    return player;
  }
  GoodWorkController& Praise(int phrases) {
    engine::Object& o = world.CreateObject("praise");
    auto& good = o.Add<GoodWorkController>();
    good.audioSource = &o.Add<engine::AudioSource>();
    // The number in the name is the phrase's index, so a test can read from the history which one
    // was chosen.
    for (int i = 0; i < phrases; ++i) good.audio.push_back(Clip("praise" + std::to_string(i), 0.3f));
    Frame();
    return good;
  }
  /// What `act` started, at once or during `seconds` of frames after it.
  std::vector<std::string> Heard(const std::function<void()>& act, double seconds = 0.5) {
    // Remembers how much had been played, so the result holds just the clips started after this
    // point.
    const size_t before = device->started.size();
    act();
    FramesUntil([] { return false; }, seconds);
    return {device->started.begin() + static_cast<long>(before), device->started.end()};
  }
  // Runs no frames, so it reports what starts inside the call itself. That separates immediate
  // sounds from those that wait for a fade. It hides the clock of the same name used by the
  // animation tests.
  std::vector<std::string> Now(const std::function<void()>& act) {
    const size_t before = device->started.size();
    act();
    return {device->started.begin() + static_cast<long>(before), device->started.end()};
  }

  RecordingDevice* device = nullptr;
  engine::AudioSource* source = nullptr;
  AudioManager* service = nullptr;
  std::vector<AudioClipPtr> effects;
};

using Names = std::vector<std::string>;

// A pop 0.03 s after the last is dropped, and one at 0.06 s is heard. The dropped one must not
// restart the interval, or the third would come only 0.03 s after it and be dropped as well.
TEST_F(AudioTest, PopsAreRateLimitedAndMissingIndicesPlayNothing) {
  EXPECT_EQ(Now([&] { service->PlayByIndex(4, false); }), Names{"pop"});
  Frame(0.03);
  EXPECT_EQ(Now([&] { service->PlayByIndex(4, false); }), Names{});
  Frame(0.03);
  EXPECT_EQ(Now([&] { service->PlayByIndex(4, false); }), Names{"pop"});

  // Three clips leave 0 to 2 as valid indices, so 3, 4 and -1 must pass silently and not keep the
  // following 0 from playing.
  service->audioClips.resize(3);
  EXPECT_EQ(Now([&] {
              service->PlayByIndex(3, false);
              service->PlayByIndex(4, false);
              service->PlayByIndex(-1, false);
              service->PlayByIndex(0, false);
            }),
            Names{"wrong"});
}

TEST_F(AudioTest, ASpokenNameTakesThePlaceOfTheRightDropSound) {
  AudioSpellController& player = Player(true);
  EXPECT_EQ(Now([&] { service->PlayByIndex(2, false); }), Names{});
  // Passing true forces the sound although a name would be spoken in its place.
  EXPECT_EQ(Now([&] { service->PlayByIndex(2, true); }), Names{"right"});
  // Lets the repeat limit run out; otherwise the sound just played could silence the next one and
  // hide what the flag does.
  Frame(AudioManager::RepeatInterval);
  player.trueSound = true;
  EXPECT_EQ(Now([&] { service->PlayByIndex(2, false); }), Names{"right"});
  Frame(AudioManager::RepeatInterval);
  player.trueSound = false;
  // With speech off nothing replaces the sound, so it is heard again even without trueSound.
  player.spell = false;
  EXPECT_EQ(Now([&] { service->PlayByIndex(2, false); }), Names{"right"});
}

TEST_F(AudioTest, OnlyTheFirstServiceStaysAndItSurvivesSceneLoads) {
  // The next scene brings its own service, as a scene with its own sound object would. After the
  // load the first one must still be the registered instance, and the newcomer must be gone.
  world.RegisterScene(5, "next", [](engine::Scene& s) {
    engine::Object& o = s.Create("sound");
    o.Add<engine::AudioSource>();
    o.Add<AudioManager>();
  });
  world.LoadScene(5);
  Frame();
  Frame();
  EXPECT_EQ(AudioManager::instance.Get(), service);
  EXPECT_EQ(world.FindObjectsOfType<AudioManager>().size(), 1u);
  // Hearing "wrong" shows that the survivor also kept its clips.
  EXPECT_EQ(Now([&] { AudioManager::PlayEffect(0); }), Names{"wrong"});
}

TEST_F(AudioTest, AMenuRaisesTheOutputWhileItLivesAndTheLatestSceneSetsTheLevel) {
  engine::Object& menu = world.CreateObject("menu");
  menu.Add<OutputLevel>().decibels = 6;
  Frame();
  // Decibels become a factor by 10^(dB / 20): 6 dB gives 1.995, and 3 dB further down gives 1.413.
  EXPECT_NEAR(device->master, 1.995f, 1e-3f);
  // The next menu starts before the last one goes: its level stays.
  engine::Object& next = world.CreateObject("next");
  next.Add<OutputLevel>().decibels = 3;
  Frame();
  // The older menu goes after the newer one has set its level, so its removal must not reset the
  // output to 1.
  world.Destroy(menu);
  Frame();
  EXPECT_NEAR(device->master, 1.413f, 1e-3f);
  // A game has none: once the menu goes, everything sounds at its usual level.
  world.Destroy(next);
  Frame();
  EXPECT_FLOAT_EQ(device->master, 1);
}

TEST_F(AudioTest, MusicSwitchFadesOutThenInAndTheSameMusicJustRestarts) {
  service->SetMainMusic(Clip("menu", 10));
  FramesUntil([&] { return device->Playing(*source) == "menu" && source->volume > 0.99f; }, 3);
  EXPECT_EQ(device->Playing(*source), "menu");

  service->SetMainMusic(Clip("game", 10));
  // The old music has to fade out first, so the switch changes nothing in the frame of the call.
  EXPECT_EQ(device->Playing(*source), "menu");
  FramesUntil([&] { return device->Playing(*source) == "game"; }, 3);
  EXPECT_LE(source->volume, 0.02f) << "the new music comes in from silence";
  FramesUntil([&] { return source->volume > 0.99f; }, 3);
  EXPECT_EQ(source->volume, 1.0f);

  const auto current = source->clip;
  service->SetMainMusic(current);
  // Setting the clip that is already playing starts no fade: Play begins it again at once and at
  // full volume.
  EXPECT_EQ(Now([&] { service->Play(); }), Names{"game"});
  EXPECT_EQ(source->volume, 1.0f);
}

TEST_F(AudioTest, DuckingCancelsAMusicSwitchAndAnEarlierDucking) {
  service->SetMainMusic(Clip("menu", 10));
  FramesUntil([&] { return device->Playing(*source) == "menu" && source->volume > 0.99f; }, 3);
  // Begins a switch and gives it one frame, so the ducking below interrupts a fade that is really
  // running.
  service->SetMainMusic(Clip("game", 10));
  Frame();
  int turned = 0;
  // The two actions add 1 and 10, so the sum tells who ran: 1 is the first, 10 the second, 11
  // both.
  service->TurnVolumeLow(0.5f, 0.3f, [&] { ++turned; });
  Frame();
  const float lowered = source->volume;
  service->TurnVolumeLow(0.5f, 0.3f, [&] { turned += 10; });
  Frame();
  // The volume must go on down from its present value; jumping back to full before the second fade
  // would be audible.
  EXPECT_LE(source->volume, lowered) << "the second ducking starts from where the first left off";
  FramesUntil([&] { return turned != 0; }, 2);
  EXPECT_EQ(turned, 10) << "the first ducking never reached its volume";
  EXPECT_NEAR(source->volume, 0.3f, 0.011f);
  FramesUntil([&] { return source->volume > 0.99f; }, 3);
  EXPECT_EQ(source->volume, 1.0f);
  // The music is back at full volume and still the old clip, so the interrupted switch does not
  // resume later.
  EXPECT_EQ(device->Playing(*source), "menu") << "the switch was cancelled";
}

// A minimal game whose end the test can raise by hand. The token returned on adding a handler is
// the one needed to remove it.
class Finisher : public engine::Behaviour<Finisher>, public IGam {
 public:
  Event gameEnd;
  Event::Token AddGameEnd(gameEvent handler) override { return gameEnd.Add(std::move(handler)); }
  void RemoveGameEnd(Event::Token token) override { gameEnd.Remove(token); }
};

TEST_F(AudioTest, TheSceneHandsOverItsSoundsAndItsGameEndPlaysTheWin) {
  engine::Object& withGame = world.CreateObject("controller");
  Finisher& game = withGame.Add<Finisher>();
  auto& sounds = withGame.Add<AudioController>();
  sounds.audioClips = {Clip("boing"), Clip("blip"), Clip("chime"), Clip("fanfare")};
  sounds.mainMusic = Clip("tune", 10);
  engine::Object& withoutGame = world.CreateObject("decor");
  // An object with sounds but no game beside it has no end event to subscribe to, and must start
  // without trouble.
  withoutGame.Add<AudioController>().audioClips = sounds.audioClips;
  Frame();
  EXPECT_EQ(game.gameEnd.size(), 1u);
  // Index 3 now means "fanfare", so the scene's list has replaced the service's own, and the
  // handler added by the sound component plays the win.
  EXPECT_EQ(Now([&] { game.gameEnd(); }), Names{"fanfare"});
  FramesUntil([&] { return device->Playing(*source) == "tune"; }, 3);
  EXPECT_EQ(device->Playing(*source), "tune");

  // A game that plays the end sound itself as well, and a celebration that plays it a frame
  // later, start it once; after RepeatInterval it plays again.
  Frame(AudioManager::RepeatInterval);
  game.gameEnd.Add([] { AudioManager::PlayEffect(Effect::Win); });
  // Two handlers ask for the win in the same frame and it starts once. The wrong sound right after
  // it is still heard, so the limit applies per effect and not to the service as a whole.
  EXPECT_EQ(Now([&] {
              game.gameEnd();
              service->PlayByIndex(Effect::Wrong, false);
            }),
            (Names{"fanfare", "boing"}));
  // One frame later the win is still within its interval and stays silent.
  Frame(1.0 / 30);
  EXPECT_EQ(Now([&] { service->PlayByIndex(Effect::Win, false); }), Names{});
  Frame(AudioManager::RepeatInterval);
  EXPECT_EQ(Now([&] { game.gameEnd(); }), Names{"fanfare"});
}

TEST_F(AudioTest, NamesAreSpokenOnceTheMusicIsDown) {
  AudioSpellController& player = Player(true);
  player.PlayByName("Cloud_1");
  // Only the fade has begun; speaking at once would put the name over music at full volume.
  EXPECT_EQ(device->started, Names{}) << "waits for the ducking";
  FramesUntil([&] { return !device->started.empty(); }, 0.5);
  EXPECT_EQ(device->started, Names{"big"});
  // Checked in the frame the name starts: the music is already down at about 0.3, and afterwards
  // it returns to exactly 1.
  EXPECT_NEAR(source->volume, 0.3f, 0.02f);
  FramesUntil([&] { return source->volume > 0.99f; }, 3);
  EXPECT_EQ(source->volume, 1.0f);
}

TEST_F(AudioTest, NamesWithoutRecordingsGetTheRightSoundOrPraise) {
  struct Case {
    bool setEnd, onlyGood;
    const char* answer;
  };
  // With setEnd the answer is the right-drop sound whatever onlyGood says; without it, onlyGood
  // brings a praise phrase.
  for (const Case c : {Case{true, true, "right"}, Case{false, true, "praise1"}, Case{true, false, "right"}}) {
    AudioSpellController& player = Player(false);
    GoodWorkController& good = Praise(2);
    player.setEnd = c.setEnd;
    player.onlyGood = c.onlyGood;
    EXPECT_EQ(Heard([&] { player.PlayByName("a"); }), Names{c.answer});
    Heard([&] { player.PlayByName("a"); });
    Heard([&] { player.PlayByName("b"); });
    // Three calls with "a", "a" and "b" leave two entries, so the third different name is still to
    // come.
    EXPECT_EQ(player.IteamGet.size(), 2u) << "repeating a name does not count twice";
    // Earlier answers may have moved the alternation on. Resetting it makes the next of the two
    // phrases praise1 in each case.
    good.lastIndex = 0;
    EXPECT_EQ(Heard([&] { player.PlayByName("c"); }), Names{"praise1"}) << "the third different name is praised";
    // The count starts over after the praise, so another three different names are needed for the
    // next one.
    EXPECT_TRUE(player.IteamGet.empty());
    // Removes this pass's player and praise voice, and the frame lets that take effect before the
    // next pass creates its own.
    world.Destroy(player.object());
    world.Destroy(good.object());
    Frame();
  }
}

TEST_F(AudioTest, OneShotRecordingsAnswerLikeMissingOnesTheSecondTime) {
  AudioSpellController& player = Player(true);
  player.oneShot = true;
  player.setEnd = true;
  EXPECT_EQ(Heard([&] { player.PlayByName("Cloud_1"); }), Names{"big"});
  // The recording is used up after one playing. The name then counts as one without a recording,
  // and since setEnd is on, the right-drop sound answers.
  EXPECT_EQ(Heard([&] { player.PlayByName("Cloud_1"); }), Names{"right"});
}

TEST_F(AudioTest, PraiseAlternatesAndNothingIsSpokenWithoutTheService) {
  GoodWorkController& good = Praise(2);
  Names phrases;
  for (int i = 0; i < 4; ++i) {
    // Each request gets 0.6 s, twice the length of a phrase, so the previous one has ended before
    // the next is asked for.
    for (const auto& s : Heard([&] { good.PlayGood(); }, 0.6)) phrases.push_back(s);
  }
  EXPECT_EQ(phrases, (Names{"praise1", "praise0", "praise1", "praise0"}));

  AudioSpellController& player = Player(true);
  // A recording and phrases are still present, so the silence that follows comes from the missing
  // service alone.
  world.Destroy(service->object());
  Frame();
  EXPECT_EQ(Heard([&] {
              player.PlayByName("Cloud_1");
              good.PlayGood();
            }),
            Names{});
}

TEST_F(AudioTest, PronunciationOffChangesNothing) {
  // The player is built by hand here because the helper would switch pronunciation on.
  engine::Prefs::SetInt(kPronunciationKey, 0);
  engine::Object& o = world.CreateObject("spell");
  auto& player = o.Add<AudioSpellController>();
  player.spellBase.spellIteams = {SpellIteam("Cloud_1", Clip("big"))};
  Frame();
  EXPECT_FALSE(player.spell);
  EXPECT_EQ(Heard([&] { player.PlayByName("Cloud_1"); }), Names{});
  // Names are not even counted towards praise while pronunciation is off, and the right-drop sound
  // keeps its place although a recording exists.
  EXPECT_TRUE(player.IteamGet.empty());
  EXPECT_EQ(Now([&] { service->PlayByIndex(2, false); }), Names{"right"});
}

}  // namespace
}  // namespace kivro::testing
