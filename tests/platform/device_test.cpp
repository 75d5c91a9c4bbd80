// The device services: what must not reach the system's opener, and the media decoders.
#include "platform/device.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/app.h"
#include "engine/audio.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "ogg_fixtures.h"

namespace {

TEST(DeviceServices, AddressesThatAreNotWebOrMailNeverReachTheOpener) {
  // Application's static members are the only way in here: the install call supplies openUrl and
  // persistentDataPath, so it has to run before either is used.
  platform::InstallDeviceServices();
  for (const char* url : {"file:///etc/passwd", "--version", "https://a.org/ -x", "sh -c reboot", ""})
    EXPECT_FALSE(engine::Application::openUrl(url)) << url;
  EXPECT_FALSE(engine::Application::persistentDataPath.empty());
}

TEST(DeviceServices, ContentSoundsDecodeThroughResources) {
  namespace fs = std::filesystem;
  // The process id in the name keeps test processes running at the same time out of each other's
  // folders.
  const fs::path root = fs::temp_directory_path() / ("kivro-content-" + std::to_string(::getpid()));
  fs::create_directories(root / "effects");
  const auto pop = fixtures::EncodeVorbis(fixtures::Tone(880, 0.5f, 0.25f, 1, 44100), 1, 44100);
  // The stream is a temporary, destroyed at the end of the statement, so the file is flushed and
  // closed before anything loads it.
  std::ofstream(root / "effects" / "pop.ogg", std::ios::binary)
      .write(reinterpret_cast<const char*>(pop.data()), static_cast<std::streamsize>(pop.size()));
  std::ofstream(root / "effects" / "broken.ogg") << "not a sound";
  engine::Resources::SetRoot(root);
  platform::InstallMediaDecoders();
  // The counter is global. Starting from zero lets the exact counts below refer to these loads
  // alone.
  engine::log::ResetErrorCount();

  const engine::AudioClipPtr clip = engine::Resources::LoadClip("effects/pop");
  ASSERT_NE(clip, nullptr);
  EXPECT_NEAR(clip->length(), 0.25f, 0.001f);
  EXPECT_EQ(engine::Resources::LoadClip("effects/pop"), clip) << "loaded once";
  EXPECT_EQ(engine::log::ErrorCount(), 0u);
  // The file exists, so this exercises a failed decode rather than a failed lookup: a null clip
  // and one logged error.
  EXPECT_EQ(engine::Resources::LoadClip("effects/broken"), nullptr);
  EXPECT_EQ(engine::log::ErrorCount(), 1u);
  engine::Resources::Reset();
  fs::remove_all(root);
}

}  // namespace
