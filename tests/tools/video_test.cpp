/*
 * Bakes small videos and checks them by taking the resulting Ogg files apart again with libogg and
 * libtheora. Demux splits a file into packets by stream, and Packet wraps the stored bytes for the
 * Theora decoder, so the checks rest on decoded pixels and granule positions. The tests go from
 * the encoder alone, through key interpolation and a bake from a JSON source, to the command-line
 * program, whose exit status and messages are checked for sources that cannot be baked.
 */
#include "video.h"

#include <gtest/gtest.h>
#include <ogg/ogg.h>
#include <theora/theoradec.h>
#include <unistd.h>
#include <vorbis/codec.h>

#include <fstream>
#include <iterator>
#include <map>

#include "fixture.h"
#include "process.h"

namespace bake {
namespace {

using VideoTest = testing::ContentFolder;

// What a demuxed file holds: each stream's codec and packets, in file order.
struct Demuxed {
  // Keyed by serial number, so iteration follows the serials and not the place in the file. The
  // encoder test takes the lowest serial as Theora and the next as Vorbis.
  std::map<int, std::vector<std::string>> packets;
  // Updated by packets that carry a granule position; libogg gives -1 for the rest.
  std::map<int, ogg_int64_t> last_granule;
};

Demuxed Demux(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  // The whole file goes into one buffer, so a result other than 1 from ogg_sync_pageout ends the
  // loop: there is no more data to feed.
  char* buffer = ogg_sync_buffer(&sync, static_cast<long>(data.size()));
  std::copy(data.begin(), data.end(), buffer);
  ogg_sync_wrote(&sync, static_cast<long>(data.size()));
  Demuxed out;
  std::map<int, ogg_stream_state> streams;
  ogg_page page;
  while (ogg_sync_pageout(&sync, &page) == 1) {
    const int serial = ogg_page_serialno(&page);
    // A stream's state must be set up on its first page, before any page is put into it.
    if (ogg_page_bos(&page) != 0) ogg_stream_init(&streams[serial], serial);
    ogg_stream_pagein(&streams[serial], &page);
    ogg_packet packet;
    while (ogg_stream_packetout(&streams[serial], &packet) == 1) {
      // The bytes are copied because the packet points into the stream's own buffer, which later
      // calls reuse.
      out.packets[serial].emplace_back(reinterpret_cast<const char*>(packet.packet), packet.bytes);
      if (packet.granulepos >= 0) out.last_granule[serial] = packet.granulepos;
    }
  }
  for (auto& [serial, stream] : streams) ogg_stream_clear(&stream);
  ogg_sync_clear(&sync);
  return out;
}

// The packet borrows `bytes`, so the string must outlive it and stay unchanged. Number 0 is marked
// as the beginning of the stream, which libtheora expects of the first header.
ogg_packet Packet(std::string& bytes, int number) {
  ogg_packet p{};
  p.packet = reinterpret_cast<unsigned char*>(bytes.data());
  p.bytes = static_cast<long>(bytes.size());
  p.b_o_s = number == 0 ? 1 : 0;
  p.packetno = number;
  return p;
}

TEST(Video, EncodesFramesAndSoundThatDecodeBack) {
  // Ten frames: the first five red, then blue; 0.5 s of a tone.
  VideoFrames video{.width = 64, .height = 48, .fps = 10, .count = 10, .draw = [](int f) {
                      Image image(64, 48);
                      for (size_t i = 0; i < image.rgba.size(); i += 4) {
                        image.rgba[i] = f < 5 ? 240 : 40;
                        image.rgba[i + 2] = f < 5 ? 40 : 240;
                        image.rgba[i + 3] = 255;
                      }
                      return image;
                    }};
  Audio audio;
  audio.rate = 44100;
  audio.channels = 2;
  // 44100 values over two channels are 22050 a channel, half a second at this rate.
  audio.samples.assign(44100, 0.1f);
  const auto path =
      std::filesystem::temp_directory_path() / ("kivro-video-test-" + std::to_string(::getpid()) + ".ogv");
  EncodeVideo("test.json", video, audio, path);
  Demuxed file = Demux(path);
  std::filesystem::remove(path);
  ASSERT_EQ(file.packets.size(), 2U);

  auto& theora = file.packets.begin()->second;
  ASSERT_EQ(theora.size(), 3U + 10U);  // three headers, one packet a frame
  th_info info;
  th_comment comment;
  th_setup_info* setup = nullptr;
  th_info_init(&info);
  th_comment_init(&comment);
  for (int i = 0; i < 3; ++i) {
    ogg_packet p = Packet(theora[i], i);
    // A positive result means that a header was taken; 0 would mean that video data had already
    // begun.
    ASSERT_GT(th_decode_headerin(&info, &comment, &setup, &p), 0);
  }
  EXPECT_EQ(info.pic_width, 64U);
  EXPECT_EQ(info.pic_height, 48U);
  th_dec_ctx* decoder = th_decode_alloc(&info, setup);
  std::vector<std::pair<int, int>> chroma;  // (Cb, Cr) of a pixel in each frame
  for (size_t i = 3; i < theora.size(); ++i) {
    ogg_packet p = Packet(theora[i], static_cast<int>(i));
    ASSERT_GE(th_decode_packetin(decoder, &p, nullptr), 0);
    th_ycbcr_buffer planes;
    th_decode_ycbcr_out(decoder, planes);
    // Rows are `stride` bytes apart, which may be more than the plane's width. Pixel (10, 10) lies
    // inside the chroma planes even when they are halved to 32 x 24.
    chroma.emplace_back(planes[1].data[planes[1].stride * 10 + 10], planes[2].data[planes[2].stride * 10 + 10]);
  }
  th_decode_free(decoder);
  th_setup_free(setup);
  th_comment_clear(&comment);
  th_info_clear(&info);
  // Frames 2 and 7 sit in the middle of their runs, away from the change at frame 5. By the usual
  // BT.601 video-range formula the red is near Cb 110, Cr 231 and the blue near Cb 228, Cr 129, so
  // the limits leave room for coding loss.
  EXPECT_GT(chroma[2].second, 200);  // red: Cr high
  EXPECT_LT(chroma[2].first, 130);
  EXPECT_GT(chroma[7].first, 200);  // blue: Cb high
  EXPECT_LT(chroma[7].second, 150);

  auto& vorbis = std::next(file.packets.begin())->second;
  ASSERT_GT(vorbis.size(), 3U);
  // A Vorbis header packet starts with a type byte, and the name follows it.
  EXPECT_EQ(vorbis[0].substr(1, 6), "vorbis");
  EXPECT_EQ(file.last_granule[std::next(file.packets.begin())->first], 22050);
}

TEST(Video, KeysEaseBetweenAndHoldOutside) {
  const std::vector<VideoKey> keys{{.t = 1, .x = 0, .scale = 1}, {.t = 3, .x = 10, .scale = 2}};
  EXPECT_EQ(KeyAt(keys, 0).x, 0);
  EXPECT_EQ(KeyAt(keys, 5).x, 10);
  EXPECT_NEAR(KeyAt(keys, 2).x, 5, 1e-9);
  // A straight line would give (1.2 - 1) / (3 - 1) * 10 = 1 here, which is the limit; easing in
  // must stay below it.
  EXPECT_LT(KeyAt(keys, 1.2).x, 0.2 * 10 / 2);  // eases in
  EXPECT_NEAR(KeyAt(keys, 2).scale, 1.5, 1e-9);
}

TEST_F(VideoTest, BakesLayersFromPictureSources) {
  Write("pictures/title/sky.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 3400 1800">
    <rect width="3400" height="1800" fill="#7fd0fb"/></svg>)");
  Write("video/intro.json", R"({"size": [320, 180], "fps": 10, "seconds": 1,
    "layers": [{"svg": "pictures/title/sky", "keys": [{"t": 0, "opacity": 0}, {"t": 1, "opacity": 1}]}]})");
  BakeVideo(context_, "video/intro.json", root_ / "cache");
  const Demuxed file = Demux(context_.out / "video/intro.ogv");
  ASSERT_EQ(file.packets.size(), 1U);  // no sound asked for
  // Ten frames a second for one second, after the three headers.
  EXPECT_EQ(file.packets.begin()->second.size(), 3U + 10U);
}

}  // namespace
}  // namespace bake

namespace bake {
namespace {

// Runs the baker as a child process, since the exit status and the printed message are what a
// build sees. Each case rewrites the same source file with a different fault.
TEST_F(VideoTest, AMissingLayerOrSoundStopsTheBakeWithTheVideosName) {
  Write("pictures/title/sky.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100"/>)");
  for (const auto& [text, message] :
       {std::pair{R"({"size": [320, 180], "seconds": 1, "layers": [{"svg": "pictures/title/none", "keys": [{}]}]})",
                  "no such picture"},
        std::pair{R"({"size": [320, 180], "seconds": 1, "audio": "effects/none",
                     "layers": [{"svg": "pictures/title/sky", "keys": [{}]}]})",
                  "not baked"},
        std::pair{R"({"size": [321, 180], "seconds": 1, "layers": []})", "even"}}) {
    Write("video/bad.json", text);
    const auto result = RunCapture({KIVRO_BAKE_PROGRAM, "--content", context_.content.string(), "--out",
                                    context_.out.string(), "video", "video/bad.json"});
    EXPECT_NE(result.status, 0);
    EXPECT_NE(result.output.find("video/bad.json"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find(message), std::string::npos) << result.output;
  }
}

}  // namespace
}  // namespace bake
