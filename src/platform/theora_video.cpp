/*
 * Turns an Ogg file held in memory into a video stream that yields one RGBA picture per Next()
 * call. Demux() first splits all the data into packets per logical stream; OpenTheora() then hands
 * the Theora packets to a TheoraStream and decodes a Vorbis track to PCM in one go. The pictures
 * are decoded only on demand, strictly in order, because each may build on the one before; the
 * only way back is Rewind(), which starts a fresh decoder at the first picture.
 */
#include "platform/theora_video.h"

#include <ogg/ogg.h>
#include <theora/theoradec.h>
#include <vorbis/codec.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>

#include "engine/log.h"

namespace platform {
namespace {

/// A packet copied out of the Ogg pages.
struct Packet {
  std::vector<uint8_t> bytes;
  int64_t granule = -1;
  bool bos = false, eos = false;
  int64_t number = 0;
};

/// The packet as the codecs read it; valid while `p` lives.
ogg_packet View(Packet& p) {
  // Only pointers and numbers are set here, so the packet's bytes must not be resized while the
  // codec reads them.
  ogg_packet op{};
  op.packet = p.bytes.data();
  op.bytes = static_cast<long>(p.bytes.size());
  op.b_o_s = p.bos ? 1 : 0;
  op.e_o_s = p.eos ? 1 : 0;
  op.granulepos = p.granule;
  op.packetno = p.number;
  return op;
}

/// Every logical stream's packets, by serial number, in file order.
std::map<int, std::vector<Packet>> Demux(const std::vector<uint8_t>& data) {
  std::map<int, std::vector<Packet>> streams;
  std::map<int, ogg_stream_state> states;
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  if (!data.empty()) {
    // The whole file goes in at once, so a later pageout result of 0 means the end of the data,
    // not a wait for more.
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(data.size()));
    std::memcpy(buffer, data.data(), data.size());
    ogg_sync_wrote(&sync, static_cast<long>(data.size()));
  }
  ogg_page page;
  for (;;) {
    const int got = ogg_sync_pageout(&sync, &page);
    if (got == 0) break;
    if (got < 0) continue;  // skipped bytes that were not a page
    const int serial = ogg_page_serialno(&page);
    // Pages of several streams may be interleaved; each serial number gets its own state, which is
    // set up on its first page.
    auto [it, fresh] = states.try_emplace(serial);
    if (fresh) ogg_stream_init(&it->second, serial);
    if (ogg_stream_pagein(&it->second, &page) != 0) continue;
    ogg_packet op;
    for (;;) {
      const int r = ogg_stream_packetout(&it->second, &op);
      if (r == 0) break;
      if (r < 0) continue;  // a gap: the packets around it still come
      Packet p;
      // The bytes belong to the stream state and are overwritten as it moves on, hence the copy.
      p.bytes.assign(op.packet, op.packet + op.bytes);
      p.granule = op.granulepos;
      p.bos = op.b_o_s != 0;
      p.eos = op.e_o_s != 0;
      p.number = op.packetno;
      streams[serial].push_back(std::move(p));
    }
  }
  for (auto& [serial, state] : states) ogg_stream_clear(&state);
  ogg_sync_clear(&sync);
  return streams;
}

/// A whole Vorbis track as a clip; nullptr when it is not one or breaks off early.
engine::AudioClipPtr DecodeTrack(std::vector<Packet>& packets) {
  vorbis_info info;
  vorbis_comment comment;
  vorbis_info_init(&info);
  vorbis_comment_init(&comment);
  // Declared before the decoder state, so that the info is cleared last: the state keeps a pointer
  // to it.
  struct Clear {
    vorbis_info* i;
    vorbis_comment* c;
    ~Clear() {
      vorbis_comment_clear(c);
      vorbis_info_clear(i);
    }
  } clearInfo{&info, &comment};
  size_t at = 0;
  // A Vorbis stream opens with exactly three header packets; sound starts at the fourth.
  for (; at < 3; ++at) {
    if (at >= packets.size()) return nullptr;
    ogg_packet op = View(packets[at]);
    if (vorbis_synthesis_headerin(&info, &comment, &op) != 0) return nullptr;
  }
  if (info.channels < 1 || info.channels > 2) return nullptr;
  vorbis_dsp_state dsp;
  if (vorbis_synthesis_init(&dsp, &info) != 0) return nullptr;
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  auto clip = std::make_shared<engine::AudioClip>();
  clip->name = "video sound";
  clip->channels = info.channels;
  clip->sampleRate = static_cast<int>(info.rate);
  for (; at < packets.size(); ++at) {
    ogg_packet op = View(packets[at]);
    // A packet that does not decode is skipped and the track goes on without it.
    if (vorbis_synthesis(&block, &op) == 0) vorbis_synthesis_blockin(&dsp, &block);
    float** pcm = nullptr;
    int n = 0;
    while ((n = vorbis_synthesis_pcmout(&dsp, &pcm)) > 0) {
      for (int i = 0; i < n; ++i)
        for (int c = 0; c < info.channels; ++c) {
          const float v = std::clamp(pcm[c][i], -1.0f, 1.0f);
          // The scale is symmetric and the fraction is cut off: 0.5 gives 16383, and -1.0 gives
          // -32767, so -32768 does not occur.
          clip->samples.push_back(static_cast<int16_t>(v * 32767.0f));
        }
      // Marks the samples as taken; without it pcmout would hand out the same ones forever.
      vorbis_synthesis_read(&dsp, n);
    }
  }
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  if (clip->samples.empty()) return nullptr;
  return clip;
}

/// Larger pictures are taken for damage: no video of ours comes near.
constexpr ogg_uint32_t kMaxSide = 4096;

constexpr int Clamp255(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

// Owns the raw libtheora handles, so it cannot be copied. Begin() must succeed before the other
// calls make sense.
class TheoraStream final : public engine::VideoStream {
 public:
  TheoraStream() {
    th_info_init(&info_);
    th_comment_init(&comment_);
  }
  ~TheoraStream() override {
    if (decoder_ != nullptr) th_decode_free(decoder_);
    if (setup_ != nullptr) th_setup_free(setup_);
    th_comment_clear(&comment_);
    th_info_clear(&info_);
  }
  TheoraStream(const TheoraStream&) = delete;
  TheoraStream& operator=(const TheoraStream&) = delete;

  /// Reads the three headers; false when `packets` is not a Theora stream.
  bool Begin(std::vector<Packet> packets) {
    packets_ = std::move(packets);
    size_t at = 0;
    for (; at < packets_.size(); ++at) {
      ogg_packet op = View(packets_[at]);
      // Positive for a header, 0 for the first packet that is not one, negative for an error. That
      // first picture packet is not consumed here, so Next() decodes it again from `first_`.
      const int r = th_decode_headerin(&info_, &comment_, &setup_, &op);
      if (r == 0) break;  // the first picture packet
      if (r < 0) return false;
    }
    // The setup is still null when the packets ran out before the last header. The rate is checked
    // because framesPerSecond() divides by it.
    if (setup_ == nullptr || info_.pic_width == 0 || info_.pic_height == 0 || info_.fps_numerator == 0 ||
        info_.fps_denominator == 0)
      return false;
    // Checks the coded frame, which can be larger than the visible picture and decides how much
    // the decoder allocates.
    if (info_.frame_width > kMaxSide || info_.frame_height > kMaxSide) return false;  // damage, or not for us
    first_ = at;
    // Each packet after the headers is one frame, repeated pictures included.
    frames_ = static_cast<int64_t>(packets_.size() - first_);
    Rewind();
    return decoder_ != nullptr;
  }
  void SetSound(engine::AudioClipPtr clip) { sound_ = std::move(clip); }

  int width() const override { return static_cast<int>(info_.pic_width); }
  int height() const override { return static_cast<int>(info_.pic_height); }
  double framesPerSecond() const override {
    return static_cast<double>(info_.fps_numerator) / static_cast<double>(info_.fps_denominator);
  }
  int64_t frameCount() const override { return frames_; }
  bool damaged() const override { return damaged_; }
  engine::AudioClipPtr sound() const override { return sound_; }

  void Rewind() override {
    if (decoder_ != nullptr) th_decode_free(decoder_);
    // Needs `setup_` again on each rewind, so the setup is kept until the destructor.
    decoder_ = th_decode_alloc(&info_, setup_);
    next_ = first_;
    damaged_ = false;
    haveFrame_ = false;
  }

  // False means either the end or damage; damaged() tells which. After damage it stays false until
  // Rewind().
  bool Next(std::vector<uint8_t>& rgba) override {
    if (decoder_ == nullptr || damaged_ || next_ >= packets_.size()) return false;
    ogg_packet op = View(packets_[next_++]);
    ogg_int64_t granule = 0;
    const int r = th_decode_packetin(decoder_, &op, &granule);
    if (r == TH_DUPFRAME && haveFrame_) {
      rgba = last_;  // the same picture again
      return true;
    }
    // A repeat before any picture was shown also lands here, as there is nothing to repeat.
    if (r != 0) {
      damaged_ = true;
      return false;
    }
    th_ycbcr_buffer planes;
    if (th_decode_ycbcr_out(decoder_, planes) != 0) {
      damaged_ = true;
      return false;
    }
    Convert(planes, rgba);
    // Kept for a later repeat, which then needs no conversion.
    last_ = rgba;
    haveFrame_ = true;
    return true;
  }

 private:
  /// Limited-range BT.601 to RGB, cropped to the picture, bottom row first.
  void Convert(const th_ycbcr_buffer planes, std::vector<uint8_t>& rgba) const {
    const int w = width(), h = height();
    const int px = static_cast<int>(info_.pic_x), py = static_cast<int>(info_.pic_y);
    // 4:4:4 has colour for every pixel, 4:2:2 halves it across only, and 4:2:0 halves it both
    // ways.
    const int xShift = info_.pixel_fmt == TH_PF_444 ? 0 : 1;
    const int yShift = info_.pixel_fmt == TH_PF_420 ? 1 : 0;
    rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (int row = 0; row < h; ++row) {
      const int sy = py + row;
      const uint8_t* yl = planes[0].data + static_cast<ptrdiff_t>(sy) * planes[0].stride;
      const uint8_t* cbl = planes[1].data + static_cast<ptrdiff_t>(sy >> yShift) * planes[1].stride;
      const uint8_t* crl = planes[2].data + static_cast<ptrdiff_t>(sy >> yShift) * planes[2].stride;
      // The planes run top down and the output bottom up: with a height of 480, row 0 is written
      // to row 479.
      uint8_t* out = rgba.data() + static_cast<size_t>(h - 1 - row) * static_cast<size_t>(w) * 4;
      for (int col = 0; col < w; ++col) {
        // The crop offset is added before the shift, so that colour stays aligned with brightness:
        // with an offset of 3, column 0 reads colour sample 1 when that is halved.
        const int sx = px + col;
        const int y = 298 * (yl[sx] - 16);
        const int cb = cbl[sx >> xShift] - 128;
        const int cr = crl[sx >> xShift] - 128;
        // Fixed point in 1/256, with 128 added to round. Without colour, a brightness of 235 gives
        // (298 * 219 + 128) >> 8 = 255 and 16 gives 0; 255 would give 278, hence the clamp.
        out[0] = static_cast<uint8_t>(Clamp255((y + 409 * cr + 128) >> 8));
        out[1] = static_cast<uint8_t>(Clamp255((y - 100 * cb - 208 * cr + 128) >> 8));
        out[2] = static_cast<uint8_t>(Clamp255((y + 516 * cb + 128) >> 8));
        out[3] = 255;
        out += 4;
      }
    }
  }

  th_info info_{};
  th_comment comment_{};
  th_setup_info* setup_ = nullptr;
  th_dec_ctx* decoder_ = nullptr;
  std::vector<Packet> packets_;
  size_t first_ = 0, next_ = 0;
  int64_t frames_ = 0;
  bool damaged_ = false, haveFrame_ = false;
  std::vector<uint8_t> last_;
  engine::AudioClipPtr sound_;
};

// The first packet of a stream names its codec: a type byte, then six letters, so seven bytes are
// the least.
bool IsTheora(const std::vector<Packet>& p) {
  return !p.empty() && p[0].bytes.size() >= 7 && p[0].bytes[0] == 0x80 && std::memcmp(&p[0].bytes[1], "theora", 6) == 0;
}

bool IsVorbis(const std::vector<Packet>& p) {
  return !p.empty() && p[0].bytes.size() >= 7 && p[0].bytes[0] == 0x01 && std::memcmp(&p[0].bytes[1], "vorbis", 6) == 0;
}

}  // namespace

std::unique_ptr<engine::VideoStream> OpenTheora(std::vector<uint8_t> data, std::string& error) {
  auto streams = Demux(data);
  // The packets hold their own copies, so the file's bytes are released before decoding needs
  // memory.
  data.clear();
  data.shrink_to_fit();
  std::unique_ptr<TheoraStream> video;
  engine::AudioClipPtr sound;
  // Goes by ascending serial number, not by place in the file. The first usable stream of each
  // kind wins; one that fails leaves its place open for the next.
  for (auto& [serial, packets] : streams) {
    if (!video && IsTheora(packets)) {
      auto candidate = std::make_unique<TheoraStream>();
      if (candidate->Begin(std::move(packets))) video = std::move(candidate);
    } else if (!sound && IsVorbis(packets)) {
      sound = DecodeTrack(packets);
      if (!sound) engine::log::Debug("video: its sound track is damaged and left out");
    }
  }
  if (!video) {
    error = streams.empty() ? "not an Ogg file" : "no Theora picture stream";
    return nullptr;
  }
  video->SetSound(std::move(sound));
  return video;
}

std::unique_ptr<engine::VideoStream> OpenTheoraFile(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read " + file.string();
    return nullptr;
  }
  // An empty file passes through and is reported by OpenTheora() as not an Ogg file.
  std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return OpenTheora(std::move(data), error);
}

}  // namespace platform
