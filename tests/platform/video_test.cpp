// Theora videos made here: frames, colours, orientation, the sound track and damaged files.
#include <gtest/gtest.h>

#include <random>

#include "ogg_fixtures.h"
#include "platform/theora_video.h"

namespace {

// Encodes short videos in memory, opens them with the Theora reader and compares the RGBA frames
// with the luma and chroma that went in. Frames are pulled one at a time with Next into a buffer
// that the caller reuses; false means that no more follow, and damaged() tells whether that was a
// fault or the plain end. Opening returns null on failure and puts the reason in the error string.
// The last test feeds broken input to the same calls and accepts a refusal or an early end.
constexpr int kW = 32, kH = 16, kFps = 24, kFrames = 12;

/// Grey frames growing lighter, the top half darker than the bottom half.
void Greys(int i, std::vector<uint8_t>& y, std::vector<uint8_t>& cb, std::vector<uint8_t>& cr) {
  // The moving top half encodes the frame number, luma 40 to 150 over twelve frames, and the fixed
  // bottom half shows which way up the picture is.
  for (int row = 0; row < kH; ++row)
    for (int col = 0; col < kW; ++col)
      y[static_cast<size_t>(row * kW + col)] = static_cast<uint8_t>(row < kH / 2 ? 40 + i * 10 : 200);
  std::fill(cb.begin(), cb.end(), 128);
  std::fill(cr.begin(), cr.end(), 128);
}

/// The value of channel `c` at (x, y) of an RGBA frame stored bottom row first, y counted from the top.
int At(const std::vector<uint8_t>& rgba, int x, int yFromTop, int c) {
  // Turns a row counted from the top into a stored one: row 2 is stored as row 13, so At(rgba, 10,
  // 2, 0) reads byte (13 * 32 + 10) * 4 = 1704.
  return rgba[static_cast<size_t>(((kH - 1 - yFromTop) * kW + x) * 4 + c)];
}

TEST(TheoraVideo, FramesComeInOrderTheRightWayUpWithTheirSound) {
  // Half a second of sound, as long as twelve frames at 24 a second.
  const auto tone = fixtures::Tone(330, 0.4f, 0.5f, 1, 22050);
  std::string error;
  auto video = platform::OpenTheora(fixtures::EncodeTheora(kW, kH, kFps, kFrames, Greys, tone), error);
  ASSERT_NE(video, nullptr) << error;
  EXPECT_EQ(video->width(), kW);
  EXPECT_EQ(video->height(), kH);
  EXPECT_DOUBLE_EQ(video->framesPerSecond(), kFps);
  EXPECT_EQ(video->frameCount(), kFrames);
  ASSERT_NE(video->sound(), nullptr);
  EXPECT_EQ(video->sound()->sampleRate, 22050);
  EXPECT_NEAR(video->sound()->length(), 0.5f, 0.01f);

  std::vector<uint8_t> rgba;
  for (int i = 0; i < kFrames; ++i) {
    ASSERT_TRUE(video->Next(rgba)) << "frame " << i;
    ASSERT_EQ(rgba.size(), static_cast<size_t>(kW * kH * 4));
    // Limited-range grey: 16 is black, 235 white.
    const int top = (40 + i * 10 - 16) * 255 / 219;
    const int bottom = (200 - 16) * 255 / 219;
    EXPECT_NEAR(At(rgba, 10, 2, 0), top, 8) << "frame " << i;
    EXPECT_NEAR(At(rgba, 10, 2, 1), top, 8) << "frame " << i;
    EXPECT_NEAR(At(rgba, 10, kH - 3, 2), bottom, 8) << "frame " << i;
    EXPECT_EQ(At(rgba, 10, 2, 3), 255);
  }
  EXPECT_FALSE(video->Next(rgba));
  EXPECT_FALSE(video->damaged()) << "the end is not damage";

  video->Rewind();
  ASSERT_TRUE(video->Next(rgba));
  EXPECT_NEAR(At(rgba, 10, 2, 0), (40 - 16) * 255 / 219, 8) << "back at the first frame";
}

TEST(TheoraVideo, ColoursAreConvertedAndAVideoMayBeSilent) {
  // Red in limited-range BT.601.
  auto red = [](int, std::vector<uint8_t>& y, std::vector<uint8_t>& cb, std::vector<uint8_t>& cr) {
    // With these values the BT.601 formulas give about 254 for red and 0 for green and blue.
    // Swapped chroma planes would come out blue instead.
    std::fill(y.begin(), y.end(), 81);
    std::fill(cb.begin(), cb.end(), 90);
    std::fill(cr.begin(), cr.end(), 240);
  };
  std::string error;
  auto video = platform::OpenTheora(fixtures::EncodeTheora(kW, kH, 30, 2, red), error);
  ASSERT_NE(video, nullptr) << error;
  EXPECT_EQ(video->sound(), nullptr);
  std::vector<uint8_t> rgba;
  ASSERT_TRUE(video->Next(rgba));
  EXPECT_GT(At(rgba, 5, 5, 0), 235);
  EXPECT_LT(At(rgba, 5, 5, 1), 20);
  EXPECT_LT(At(rgba, 5, 5, 2), 20);
}

TEST(TheoraVideo, DamagedFilesAreRefusedOrEndEarlyWithoutHarm) {
  const auto good = fixtures::EncodeTheora(kW, kH, kFps, kFrames, Greys, fixtures::Tone(330, 0.4f, 0.5f, 1, 22050));
  std::string error;
  EXPECT_EQ(platform::OpenTheora({}, error), nullptr);
  EXPECT_EQ(platform::OpenTheora({'G', 'I', 'F', '8', '9', 'a', 0, 0}, error), nullptr);
  // A sound Ogg file with a Vorbis track alone: the container is readable, and the reason has to
  // name the missing picture.
  EXPECT_EQ(platform::OpenTheora(fixtures::EncodeVorbis(fixtures::Tone(300, 0.3f, 0.2f, 1, 22050), 1, 22050), error),
            nullptr);
  EXPECT_EQ(error, "no Theora picture stream");
  EXPECT_EQ(platform::OpenTheoraFile("/nonexistent/intro.ogv", error), nullptr);

  // Cut short, or with bytes changed: it opens or not, and if it does it ends within its frames.
  std::mt19937 random(5);
  for (int round = 0; round < 40; ++round) {
    std::vector<uint8_t> bad = good;
    if (round % 2 == 0) {
      // Any length from nothing to the whole file; a round that keeps it whole is simply a good
      // video.
      bad.resize(std::uniform_int_distribution<size_t>(0, good.size())(random));
    } else {
      // Flips all bits of 20 bytes drawn at random; a byte drawn twice is back to its old value.
      for (int k = 0; k < 20; ++k) bad[std::uniform_int_distribution<size_t>(0, bad.size() - 1)(random)] ^= 0xff;
    }
    auto video = platform::OpenTheora(bad, error);
    if (!video) continue;
    std::vector<uint8_t> rgba;
    int frames = 0;
    // The second condition stops a decoder that would go on for ever: at a thirteenth frame the
    // loop ends and the check below fails instead of hanging.
    while (video->Next(rgba) && frames <= kFrames) {
      ++frames;
      // Measured by the video's own size, since a changed header may still open with other
      // dimensions.
      ASSERT_EQ(rgba.size(), static_cast<size_t>(video->width() * video->height() * 4));
    }
    EXPECT_LE(frames, kFrames) << "round " << round;
  }
}

}  // namespace
