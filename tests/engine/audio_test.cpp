// Sources on the null mixer: timing, pitch, looping, pausing and what reaches the device.
#include "engine/audio.h"

#include <gtest/gtest.h>

#include "engine/log.h"

using namespace engine;

namespace {

// Plays silent clips on a device without sound and checks voices by their position, gain and
// number. The first test calls the device directly; the others go through AudioSource, with
// AudioSystem added to the world and world frames moving time on. Clips are made here with length
// times rate times channels samples, so 1 s at the default rate is 1000 samples. The device is
// installed globally for each test and given up in TearDown.
AudioClipPtr Silence(float seconds, int rate = 1000, int channels = 1) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = "silence";
  clip->sampleRate = rate;
  clip->channels = channels;
  clip->samples.assign(static_cast<size_t>(seconds * static_cast<float>(rate)) * static_cast<size_t>(channels), 0);
  return clip;
}

TEST(NullAudioDevice, VoicesKeepTimeByPitchAndEndAtTheirLength) {
  NullAudioDevice device;
  const uint32_t plain = device.Start(Silence(1.0f), 1, 1, false);
  // At pitch 2 the 1 s clip is over after 0.5 s.
  const uint32_t fast = device.Start(Silence(1.0f), 1, 2, false);
  const uint32_t looped = device.Start(Silence(1.0f), 1, 1, true);
  const uint32_t held = device.Start(Silence(1.0f), 1, 1, false);
  ASSERT_NE(plain, 0u);
  // Id 0 means no voice: a missing clip and one without samples both give it.
  EXPECT_EQ(device.Start(nullptr, 1, 1, false), 0u);
  EXPECT_EQ(device.Start(Silence(0), 1, 1, false), 0u);
  device.SetPaused(held, true);

  for (int i = 0; i < 15; ++i) device.Update(1.0f / 30);  // 0.5 s
  EXPECT_NEAR(device.Position(plain), 0.5f, 1e-4);
  EXPECT_TRUE(device.Playing(plain));
  EXPECT_FALSE(device.Playing(fast)) << "twice as fast ends at half the time";
  EXPECT_FALSE(device.Playing(held)) << "a paused voice does not sound";
  EXPECT_EQ(device.Position(held), 0.0f);

  device.SetPaused(held, false);
  // 36 frames are 1.2 s: the looped voice has wrapped to 0.2 s, and the held one has moved only
  // during these 21 frames, 0.7 s.
  for (int i = 0; i < 21; ++i) device.Update(1.0f / 30);  // 1.2 s in all
  EXPECT_FALSE(device.Playing(plain));
  EXPECT_TRUE(device.Playing(looped));
  EXPECT_NEAR(device.Position(looped), 0.2f, 1e-4);
  EXPECT_NEAR(device.Position(held), 0.7f, 1e-4) << "a pause holds the position";

  device.Stop(looped);
  EXPECT_FALSE(device.Playing(looped));
  // An id that was never handed out counts as not playing.
  EXPECT_FALSE(device.Playing(12345));
}

class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto owned = std::make_unique<NullAudioDevice>();
    // Taken before the move, since the installed device is owned elsewhere afterwards; the tests
    // read voices and gains through this pointer.
    device = owned.get();
    AudioDevice::Install(std::move(owned));
    world.AddSystem<AudioSystem>();
    log::ResetErrorCount();
  }
  void TearDown() override {
    EXPECT_EQ(log::ErrorCount(), 0u);
    // The world is a member and is destroyed after TearDown, so its sources go when this device is
    // no longer installed.
    AudioDevice::Install(nullptr);
  }
  /// An object with a source, made the way a scene builder makes it: fields set before it wakes.
  AudioSource& Built(const char* name, AudioClipPtr clip, bool playOnAwake) {
    // Captured by value because the world keeps the builder after this method returns. The name is
    // copied only as a pointer, so pass a literal.
    world.RegisterScene(1, "test", [=](Scene& scene) {
      auto& source = scene.Create(name).Add<AudioSource>();
      source.clip = clip;
      source.playOnAwake = playOnAwake;
    });
    world.LoadScene(1);
    // LoadScene builds the scene before it returns, so the object can be found without a frame.
    return *world.Find(name)->Get<AudioSource>();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(1.0 / 30.0);
  }
  World world;
  NullAudioDevice* device = nullptr;
};

TEST_F(AudioSourceTest, PlaysInRealTimeAndReleasesItsVoiceAtTheEnd) {
  auto& source = Built("music", Silence(1.0f), true);
  world.time.timeScale = 0.25f;  // sound is not slowed down with the game
  // 0.5 s of real time; by the slowed game clock it would be only 0.125 s.
  Frames(15);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(source.time(), 0.5f, 0.01f);
  // 35 frames are 1.17 s, past the end of the clip.
  Frames(20);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(source.voice, 0u);
  EXPECT_EQ(source.time(), 0.0f);
  EXPECT_EQ(device->voiceCount(), 0u);

  source.Play();
  source.Play();  // a restart, not a second voice
  EXPECT_EQ(device->voiceCount(), 1u);
  EXPECT_NEAR(source.time(), 0.0f, 1e-6);
}

TEST_F(AudioSourceTest, VolumeAndMuteReachOneShotsToo) {
  auto& source = world.CreateObject("effects").Add<AudioSource>();
  source.clip = Silence(3.0f);
  source.loop = true;
  Frames(1);
  source.Play();
  source.PlayOneShot(Silence(2.0f), 0.5f);
  source.PlayOneShot(nullptr);  // plays nothing, breaks nothing
  ASSERT_EQ(device->voiceCount(), 2u);
  const uint32_t music = source.voice;
  // Relies on the null device numbering its voices in sequence: start no other voice between Play
  // and this one-shot.
  const uint32_t shot = music + 1;

  source.volume = 0.3f;  // ducking lowers the music and every effect on the source
  Frames(1);
  EXPECT_FLOAT_EQ(device->gain(music), 0.3f);
  // The one-shot's own 0.5 times the source's 0.3.
  EXPECT_FLOAT_EQ(device->gain(shot), 0.15f);
  source.mute = true;
  Frames(1);
  EXPECT_EQ(device->gain(music), 0.0f);
  EXPECT_EQ(device->gain(shot), 0.0f);

  source.Pause();
  // Two more seconds, as long as the one-shot itself.
  Frames(60);  // the one-shot would have ended, but it is held
  EXPECT_EQ(device->voiceCount(), 2u);
  EXPECT_FALSE(source.isPlaying());
  source.UnPause();
  EXPECT_TRUE(source.isPlaying());
  // With the two frames before the pause this makes 64, or 2.13 s of play: the 2 s one-shot is
  // over, while the looping clip goes on.
  Frames(62);
  EXPECT_EQ(device->voiceCount(), 1u) << "a finished one-shot is released";

  source.PlayOneShot(Silence(2.0f));
  source.Stop();
  EXPECT_EQ(device->voiceCount(), 0u) << "Stop ends the clip and the one-shots";
}

TEST_F(AudioSourceTest, DisablingOrDestroyingStopsAndCopiesStartSilent) {
  auto& source = Built("a", Silence(5.0f), true);
  Object& a = source.object();
  Frames(1);
  ASSERT_TRUE(source.isPlaying());

  Object& copy = world.Instantiate(a);
  auto* copied = copy.Get<AudioSource>();
  Frames(1);
  ASSERT_NE(copied, nullptr);
  // The voice id must not be carried over, or both sources would control the same voice.
  EXPECT_NE(copied->voice, source.voice) << "the copy plays its own voice";
  EXPECT_EQ(device->voiceCount(), 2u);

  a.SetActive(false);
  // Takes effect at once, without a frame in between.
  EXPECT_FALSE(source.isPlaying());
  a.SetActive(true);
  EXPECT_TRUE(source.isPlaying()) << "plays again at its next activation";
  a.SetActive(false);
  world.Destroy(copy);
  // Destroy takes effect at the end of a frame, so the copy's voice is counted only after one.
  Frames(1);
  EXPECT_EQ(device->voiceCount(), 0u);
}

}  // namespace
