/*
 * Turns a JSON script of moving SVG layers into one Ogg file with Theora video and, when the
 * script names a sound, a Vorbis track. BakeVideo reads and checks the script, then hands
 * EncodeVideo a callback that draws a frame by number, asking KeyAt for the place of each layer at
 * that time. EncodeVideo encodes all the sound first and then the frames, collecting finished
 * pages from both streams in memory with a time on each. Sorting those pages interleaves sound and
 * picture, and only then is the file written. Small owner structs release the codec state on every
 * way out.
 */
#include "video.h"

#include <cairo.h>
#include <ogg/ogg.h>
#include <theora/theoraenc.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <tuple>

#include "error.h"
#include "sound.h"

namespace bake {
namespace {

namespace fs = std::filesystem;

constexpr double kDefaultUnitsTall = 18;  // like the stage: the frame shows 18 units top to bottom
constexpr int kTheoraQuality = 48;        // 0 to 63
constexpr float kVorbisQuality = 0.4f;    // -0.1 to 1
constexpr int kMaxSeconds = 60;

// One finished Ogg page, copied out of its stream so that it can wait for the sort. Sound and
// video pages share one list, so `order` is unique there and settles equal times, which std::sort
// alone would not keep in order.
struct Page {
  double time = 0;
  size_t order = 0;  // keeps pages of one time in the order they were made
  std::string bytes;
};

// Joins header and body, which libogg keeps in separate buffers, into the exact bytes that go to
// the file.
std::string Bytes(const ogg_page& page) {
  std::string out(reinterpret_cast<const char*>(page.header), page.header_len);
  out.append(reinterpret_cast<const char*>(page.body), page.body_len);
  return out;
}

// Owns one logical Ogg stream. A copy would share libogg's internal buffers and free them twice,
// so copying is off.
class Stream {
 public:
  explicit Stream(int serial) { ogg_stream_init(&stream_, serial); }
  ~Stream() { ogg_stream_clear(&stream_); }
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;
  ogg_stream_state* get() { return &stream_; }

 private:
  ogg_stream_state stream_{};
};

struct TheoraEncoder {
  th_enc_ctx* ctx = nullptr;
  ~TheoraEncoder() {
    if (ctx != nullptr) th_encode_free(ctx);
  }
};

// The stream settings and the comment block of the Theora headers, set up and cleared as a pair.
struct TheoraMeta {
  th_info info{};
  th_comment comment{};
  TheoraMeta() {
    th_info_init(&info);
    th_comment_init(&comment);
  }
  ~TheoraMeta() {
    th_comment_clear(&comment);
    th_info_clear(&info);
  }
  TheoraMeta(const TheoraMeta&) = delete;
  TheoraMeta& operator=(const TheoraMeta&) = delete;
};

struct VorbisEncoder {
  vorbis_info info{};
  vorbis_comment comment{};
  vorbis_dsp_state dsp{};
  vorbis_block block{};
  // Set once the analysis state and its block exist. A video without sound, or settings the
  // encoder refuses, leaves them unset, and the destructor then clears only the info and the
  // comment.
  bool dsp_ready = false;
  VorbisEncoder() {
    vorbis_info_init(&info);
    vorbis_comment_init(&comment);
  }
  ~VorbisEncoder() {
    // The block goes before the analysis state it belongs to, and the info is cleared last because
    // that state refers to it.
    if (dsp_ready) {
      vorbis_block_clear(&block);
      vorbis_dsp_clear(&dsp);
    }
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
  }
  VorbisEncoder(const VorbisEncoder&) = delete;
  VorbisEncoder& operator=(const VorbisEncoder&) = delete;
};

// Rounds first and limits afterwards, so 255.6 becomes 256 and then 255 instead of wrapping to 0
// in the cast.
uint8_t Clamp(double v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

// Pages that are ready (or all of them, when flushing), stamped with `time`.
void TakePages(ogg_stream_state* stream, bool flush, double time, std::vector<Page>& pages) {
  // Points into the stream's own memory and is valid only until the next call on that stream,
  // hence the copy through Bytes.
  ogg_page page;
  // Pageout gives a page only when enough data has gathered; flush forces out whatever is left,
  // even a short page.
  while ((flush ? ogg_stream_flush(stream, &page) : ogg_stream_pageout(stream, &page)) > 0) {
    pages.push_back({time, pages.size(), Bytes(page)});
  }
}

// Fields left out take the resting values: centred, full size, unturned, opaque. A value of the
// wrong type throws a JSON exception, which BakeVideo reports together with the script's path.
VideoKey ReadKey(const nlohmann::json& json) {
  VideoKey key;
  key.t = json.value("t", 0.0);
  key.x = json.value("x", 0.0);
  key.y = json.value("y", 0.0);
  key.scale = json.value("scale", 1.0);
  key.rotate = json.value("rotate", 0.0);
  key.opacity = json.value("opacity", 1.0);
  return key;
}

}  // namespace

// Needs keys in time order, which BakeVideo checks. Two inner keys may share a time and so make a
// jump: at that moment the first one holds, just after it the second.
VideoKey KeyAt(const std::vector<VideoKey>& keys, double t) {
  if (keys.empty()) return {};
  if (t <= keys.front().t) return keys.front();
  if (t >= keys.back().t) return keys.back();
  // The returns above leave `t` strictly between the first and last key, so the search starts at
  // the second key and stops before the end of the list.
  size_t i = 1;
  while (keys[i].t < t) ++i;
  const VideoKey& a = keys[i - 1];
  const VideoKey& b = keys[i];
  double f = b.t > a.t ? (t - a.t) / (b.t - a.t) : 1;
  // Smoothstep: speed is zero at both keys. With keys at 2 s and 4 s, t = 2.5 gives f = 0.25,
  // eased to 0.0625 * 2.5 = 0.156.
  f = f * f * (3 - 2 * f);
  // Rotation is mixed as a plain number too, so 350 to 10 degrees turns back through 340 degrees,
  // not forward through 20.
  auto mix = [f](double p, double q) { return p + (q - p) * f; };
  return {t, mix(a.x, b.x), mix(a.y, b.y), mix(a.scale, b.scale), mix(a.rotate, b.rotate), mix(a.opacity, b.opacity)};
}

// `source` serves only to name the script in errors; `path` is the file written. The encoded pages
// stay in memory until the end, but just one raw frame is held at a time.
void EncodeVideo(const fs::path& source, const VideoFrames& video, const Audio& audio, const fs::path& path) {
  std::vector<Page> headers;
  std::vector<Page> more_headers;
  std::vector<Page> data;

  TheoraMeta theora;
  // Theora codes whole 16 x 16 blocks, so the frame is rounded up and the picture size tells
  // players what to show: 1080 rows become 1095 & ~15 = 1088, with 8 hidden.
  theora.info.frame_width = (video.width + 15) & ~15U;
  theora.info.frame_height = (video.height + 15) & ~15U;
  theora.info.pic_width = video.width;
  theora.info.pic_height = video.height;
  theora.info.pic_x = 0;
  theora.info.pic_y = 0;
  theora.info.colorspace = TH_CS_UNSPECIFIED;
  theora.info.pixel_fmt = TH_PF_420;
  theora.info.fps_numerator = video.fps;
  theora.info.fps_denominator = 1;
  theora.info.aspect_numerator = 1;
  theora.info.aspect_denominator = 1;
  theora.info.quality = kTheoraQuality;
  // Six bits of the granule position count frames since the last keyframe, so keyframes are at
  // most 64 frames apart.
  theora.info.keyframe_granule_shift = 6;
  TheoraEncoder encoder;
  encoder.ctx = th_encode_alloc(&theora.info);
  if (encoder.ctx == nullptr) Fail(source, "the Theora encoder refuses these settings");
  std::string tag = "ENCODER";
  std::string value = "kivro-bake";
  th_comment_add_tag(&theora.comment, tag.data(), value.data());
  Stream video_stream(1);
  ogg_packet packet;
  // The encoder must give up all its header packets before it takes a frame. The first is flushed
  // to a page of its own, because Ogg wants the opening page of every stream ahead of any other
  // page.
  for (bool first = true; th_encode_flushheader(encoder.ctx, &theora.comment, &packet) > 0; first = false) {
    ogg_stream_packetin(video_stream.get(), &packet);
    if (first) TakePages(video_stream.get(), true, 0, headers);
  }
  TakePages(video_stream.get(), true, 0, more_headers);

  const bool has_audio = !audio.samples.empty();
  VorbisEncoder vorbis;
  Stream audio_stream(2);
  if (has_audio) {
    if (vorbis_encode_init_vbr(&vorbis.info, audio.channels, audio.rate, kVorbisQuality) != 0) {
      Fail(source, "the Vorbis encoder refuses these settings");
    }
    vorbis_analysis_init(&vorbis.dsp, &vorbis.info);
    vorbis_block_init(&vorbis.dsp, &vorbis.block);
    vorbis.dsp_ready = true;
    ogg_packet id;
    ogg_packet comments;
    ogg_packet codebooks;
    vorbis_analysis_headerout(&vorbis.dsp, &vorbis.comment, &id, &comments, &codebooks);
    ogg_stream_packetin(audio_stream.get(), &id);
    TakePages(audio_stream.get(), true, 0, headers);
    ogg_stream_packetin(audio_stream.get(), &comments);
    ogg_stream_packetin(audio_stream.get(), &codebooks);
    TakePages(audio_stream.get(), true, 0, more_headers);

    constexpr size_t kChunk = 4096;
    const size_t frames = audio.Frames();
    // Runs one round past the samples on purpose: 10000 frames go in as 4096, 4096, 1808 and 0.
    // The inner min keeps the unsigned subtraction from wrapping once `at` has passed the end.
    for (size_t at = 0;; at += kChunk) {
      const size_t n = std::min(kChunk, frames - std::min(frames, at));
      if (n > 0) {
        float** buffer = vorbis_analysis_buffer(&vorbis.dsp, static_cast<int>(n));
        for (size_t i = 0; i < n; ++i) {
          for (int c = 0; c < audio.channels; ++c) buffer[c][i] = audio.samples[(at + i) * audio.channels + c];
        }
      }
      vorbis_analysis_wrote(&vorbis.dsp, static_cast<int>(n));  // 0 marks the end
      // Each write may complete several blocks or none, so both loops drain the encoder before
      // more samples go in.
      while (vorbis_analysis_blockout(&vorbis.dsp, &vorbis.block) == 1) {
        vorbis_analysis(&vorbis.block, nullptr);
        vorbis_bitrate_addblock(&vorbis.block);
        ogg_packet out;
        while (vorbis_bitrate_flushpacket(&vorbis.dsp, &out) == 1) {
          ogg_stream_packetin(audio_stream.get(), &out);
          // A Vorbis granule position counts sample frames, so dividing by the rate gives seconds,
          // the same scale as the video pages use.
          TakePages(audio_stream.get(), false, static_cast<double>(out.granulepos) / audio.rate, data);
        }
      }
      if (n == 0) break;
    }
    TakePages(audio_stream.get(), true, audio.Seconds(), data);
  }

  // Frames, in 4:2:0 Y'CbCr (BT.601, studio range), padded to the encoder's frame size.
  const int fw = static_cast<int>(theora.info.frame_width);
  const int fh = static_cast<int>(theora.info.frame_height);
  std::vector<uint8_t> y_plane(static_cast<size_t>(fw) * fh);
  std::vector<uint8_t> cb_plane(static_cast<size_t>(fw / 2) * (fh / 2));
  std::vector<uint8_t> cr_plane(cb_plane.size());
  for (int f = 0; f < video.count; ++f) {
    const Image frame = video.draw(f);
    if (frame.width != video.width || frame.height != video.height) Fail(source, "a frame has the wrong size");
    // Black in studio range is Y 16 with both chroma values at 128; the padding right of and below
    // the picture keeps it.
    std::fill(y_plane.begin(), y_plane.end(), 16);
    std::fill(cb_plane.begin(), cb_plane.end(), 128);
    std::fill(cr_plane.begin(), cr_plane.end(), 128);
    for (int y = 0; y < video.height; ++y) {
      for (int x = 0; x < video.width; ++x) {
        const uint8_t* p = frame.At(x, y);
        // White gives 16 + 0.859 * 255 = 235 and black gives 16, the two ends of the studio range.
        y_plane[static_cast<size_t>(y) * fw + x] = Clamp(16 + 0.257 * p[0] + 0.504 * p[1] + 0.098 * p[2]);
      }
    }
    // Each chroma sample is the mean of a 2 x 2 block, which covers the whole picture because
    // width and height are even.
    for (int y = 0; y + 1 < video.height; y += 2) {
      for (int x = 0; x + 1 < video.width; x += 2) {
        double r = 0, g = 0, b = 0;
        for (int dy = 0; dy < 2; ++dy) {
          for (int dx = 0; dx < 2; ++dx) {
            const uint8_t* p = frame.At(x + dx, y + dy);
            r += p[0] / 4.0;
            g += p[1] / 4.0;
            b += p[2] / 4.0;
          }
        }
        const size_t at = static_cast<size_t>(y / 2) * (fw / 2) + x / 2;
        // The weights in each row sum to zero, so any grey lands on 128.
        cb_plane[at] = Clamp(128 - 0.148 * r - 0.291 * g + 0.439 * b);
        cr_plane[at] = Clamp(128 + 0.439 * r - 0.368 * g - 0.071 * b);
      }
    }
    th_ycbcr_buffer planes;
    planes[0] = {fw, fh, fw, y_plane.data()};
    planes[1] = {fw / 2, fh / 2, fw / 2, cb_plane.data()};
    planes[2] = {fw / 2, fh / 2, fw / 2, cr_plane.data()};
    if (th_encode_ycbcr_in(encoder.ctx, planes) != 0) Fail(source, "the Theora encoder refused a frame");
    // Tells the encoder to mark the end of the stream on the final frame's packet.
    const int last = f + 1 == video.count ? 1 : 0;
    while (th_encode_packetout(encoder.ctx, last, &packet) > 0) {
      ogg_stream_packetin(video_stream.get(), &packet);
      TakePages(video_stream.get(), false, th_granule_time(encoder.ctx, packet.granulepos), data);
    }
  }
  TakePages(video_stream.get(), true, static_cast<double>(video.count) / video.fps, data);

  // Identification headers first, the other headers next, then data pages in time order.
  std::sort(data.begin(), data.end(),
            [](const Page& a, const Page& b) { return std::tie(a.time, a.order) < std::tie(b.time, b.order); });
  // All sound pages were queued before the first video page, so without the sort above a player
  // would have to read through the whole track to reach a picture.
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  for (const auto* list : {&headers, &more_headers, &data}) {
    for (const Page& page : *list) out.write(page.bytes.data(), static_cast<std::streamsize>(page.bytes.size()));
  }
  // Stream errors stick, so this one check catches a failed open as well as a failed write in the
  // loop.
  if (!out) Fail(path, "cannot write");
}

// Bakes one script, recording the script and its sound clip as inputs and the video as an output.
// Everything in the script is checked before the first frame is drawn.
void BakeVideo(Context& context, const std::string& source, const fs::path& cache) {
  const fs::path path = context.content / source;
  std::ifstream in(path);
  if (!in) Fail(path, "cannot read");
  context.inputs.insert(fs::absolute(path));
  nlohmann::json json;
  try {
    json = nlohmann::json::parse(in);
  } catch (const nlohmann::json::exception& e) {
    Fail(path, std::string("bad JSON: ") + e.what());
  }
  VideoFrames video;
  double seconds = 0;
  double units_tall = kDefaultUnitsTall;
  std::string audio_path;
  // SvgDocument cannot be copied or moved, so it is held by pointer, which lets the vector move
  // layers as it grows.
  struct Layer {
    std::unique_ptr<SvgDocument> svg;
    std::vector<VideoKey> keys;
  };
  std::vector<Layer> layers;
  // Fields read with `at` are required and throw when missing; those read with `value` have
  // defaults. Layers are drawn in script order, so later ones cover earlier ones.
  try {
    video.width = json.at("size").at(0).get<int>();
    video.height = json.at("size").at(1).get<int>();
    video.fps = json.value("fps", 30);
    seconds = json.at("seconds").get<double>();
    units_tall = json.value("units", kDefaultUnitsTall);
    audio_path = json.value("audio", "");
    for (const auto& layer : json.at("layers")) {
      const std::string picture = layer.at("svg").get<std::string>();
      Layer made;
      try {
        // Each picture is parsed once here and then drawn for every frame.
        made.svg = std::make_unique<SvgDocument>(PictureText(context, picture), context.content / (picture + ".svg"));
      } catch (const BakeError& e) {
        Fail(path, "layer " + picture + ": " + e.what());
      }
      for (const auto& key : layer.at("keys")) made.keys.push_back(ReadKey(key));
      if (!std::is_sorted(made.keys.begin(), made.keys.end(), [](const auto& a, const auto& b) { return a.t < b.t; })) {
        Fail(path, "the keys of layer " + picture + " must be in time order");
      }
      if (made.keys.empty()) Fail(path, "layer " + picture + " has no keys");
      layers.push_back(std::move(made));
    }
  } catch (const nlohmann::json::exception& e) {
    Fail(path, std::string("needs size, seconds and layers with svg and keys: ") + e.what());
  }
  // Even sizes are needed for chroma at half the width and height.
  if (video.width < 16 || video.height < 16 || video.width > 3840 || video.height > 2160 || video.width % 2 != 0 ||
      video.height % 2 != 0) {
    Fail(path, "size must be even, from 16 x 16 to 3840 x 2160");
  }
  if (video.fps < 1 || video.fps > 60 || seconds <= 0 || seconds > kMaxSeconds || units_tall <= 0) {
    Fail(path, "fps must be 1 to 60, seconds above 0 and up to " + std::to_string(kMaxSeconds));
  }

  // Pixels for one world unit: a height of 1080 over the default 18 units gives 60.
  const double ppu = video.height / units_tall;
  video.count = static_cast<int>(std::lround(seconds * video.fps));
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, video.width, video.height), cairo_surface_destroy);
  std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()), cairo_destroy);
  // Captures this function's locals by reference, the one shared surface included, so the callback
  // works only while BakeVideo is running.
  video.draw = [&](int f) {
    const double t = static_cast<double>(f) / video.fps;
    // The surface still holds the previous frame; painting it black clears that and leaves every
    // pixel opaque.
    cairo_set_source_rgb(cr.get(), 0, 0, 0);
    cairo_paint(cr.get());
    for (const Layer& layer : layers) {
      const VideoKey key = KeyAt(layer.keys, t);
      if (key.opacity <= 0) continue;
      // Keys measure y upwards and cairo downwards, hence the minus. At 1920 x 1080 and 60 pixels
      // a unit, key (2, 3) puts the pivot at (1080, 360).
      layer.svg->Draw(cr.get(), {.x = video.width / 2.0 + key.x * ppu,
                                 .y = video.height / 2.0 - key.y * ppu,
                                 .pixels_per_unit = ppu * key.scale,
                                 .rotate = key.rotate,
                                 .opacity = std::min(1.0, key.opacity)});
    }
    // Cairo may hold back drawing, so it must be flushed before the pixels are read directly.
    cairo_surface_flush(surface.get());
    Image frame(video.width, video.height);
    const unsigned char* pixels = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < video.height; ++y) {
      // ARGB32 is a native-endian 32-bit word, so shifts pick the channels on any byte order. Rows
      // are found by stride, which may exceed the width in bytes.
      const auto* row = reinterpret_cast<const uint32_t*>(pixels + static_cast<ptrdiff_t>(y) * stride);
      for (int x = 0; x < video.width; ++x) {
        uint8_t* out = frame.At(x, y);
        out[0] = (row[x] >> 16) & 0xff;  // opaque over black, so premultiplied is straight
        out[1] = (row[x] >> 8) & 0xff;
        out[2] = row[x] & 0xff;
        out[3] = 255;
      }
    }
    return frame;
  };

  Audio audio;
  if (!audio_path.empty()) {
    // The sound must already be baked into the output folder, so sounds have to come before the
    // videos that use them.
    const fs::path clip = context.out / (audio_path + ".ogg");
    if (!fs::exists(clip)) Fail(path, "its sound " + audio_path + " is not baked");
    context.inputs.insert(fs::absolute(clip));
    audio = ReadAudio(path, clip, kMusicRate, 2);
    // Cuts the sound or pads it with silence to the length of the frames, not of `seconds`, since
    // the count was rounded: 75 frames at 30 a second need 2.5 s. The final 2 is for the
    // interleaved stereo channels.
    audio.samples.resize(
        static_cast<size_t>(std::lround(video.count * kMusicRate / static_cast<double>(video.fps))) * 2, 0.0f);
  }
  // Only the file name is kept, so scripts in different folders need different names to get
  // separate outputs.
  fs::path name = fs::path(source).filename();
  name.replace_extension(".ogv");
  const fs::path out = context.out / "video" / name;
  EncodeVideo(path, video, audio, out);
  context.outputs.push_back(out);
}

}  // namespace bake
