/*
 * Builds Ogg files in memory by running the Vorbis and Theora encoders and appending the resulting
 * pages to byte vectors. Samples or painted frames go into an encoder, come out as packets, and
 * are gathered by an Ogg stream into pages. Header packets have to be taken before any data, and a
 * stream's last partial page has to be flushed. In a video with sound, each stream has its own
 * serial number, by which a reader tells their pages apart.
 */
#include "ogg_fixtures.h"

#include <ogg/ogg.h>
#include <theora/theoraenc.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <stdexcept>

namespace fixtures {
namespace {

// The page only points into memory owned by the stream, which a later call on that stream may
// reuse, so the bytes are copied at once.
void Append(std::vector<uint8_t>& out, const ogg_page& page) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

// Forces out whatever is waiting, even a part-filled page. Used where a page must end: after
// headers and at the end of a stream.
void Flush(ogg_stream_state& stream, std::vector<uint8_t>& out) {
  ogg_page page;
  while (ogg_stream_flush(&stream, &page) != 0) Append(out, page);
}

// Takes only the pages libogg considers full enough; the remaining packets stay in the stream for
// later calls or a final Flush.
void Pages(ogg_stream_state& stream, std::vector<uint8_t>& out) {
  ogg_page page;
  while (ogg_stream_pageout(&stream, &page) != 0) Append(out, page);
}

/// A Vorbis encoder writing into `stream`: headers first, then data.
class VorbisWriter {
 public:
  VorbisWriter(int channels, int rate, int serial) {
    vorbis_info_init(&info_);
    if (vorbis_encode_init_vbr(&info_, channels, rate, 0.5f) != 0) throw std::runtime_error("vorbis setup");
    vorbis_comment_init(&comment_);
    vorbis_analysis_init(&dsp_, &info_);
    vorbis_block_init(&dsp_, &block_);
    ogg_stream_init(&stream, serial);
    channels_ = channels;
  }
  // Released in reverse order of setup, since the block refers to the analysis state and that
  // state to info_.
  ~VorbisWriter() {
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block_);
    vorbis_dsp_clear(&dsp_);
    vorbis_comment_clear(&comment_);
    vorbis_info_clear(&info_);
  }
  // The library structs hold raw pointers, some to each other, so a copy would free the same
  // memory twice.
  VorbisWriter(const VorbisWriter&) = delete;
  VorbisWriter& operator=(const VorbisWriter&) = delete;

  /// The first header packet goes alone onto the first page; the other two follow.
  void Headers(std::vector<uint8_t>& first, std::vector<uint8_t>& rest) {
    // Both outputs may be the same vector, as in EncodeVorbis, because pages are only ever
    // appended.
    ogg_packet id, comments, books;
    vorbis_analysis_headerout(&dsp_, &comment_, &id, &comments, &books);
    ogg_stream_packetin(&stream, &id);
    Flush(stream, first);
    ogg_stream_packetin(&stream, &comments);
    ogg_stream_packetin(&stream, &books);
    Flush(stream, rest);
  }
  void Data(const std::vector<float>& samples, std::vector<uint8_t>& out) {
    // Counts samples per channel; a trailing incomplete frame is dropped. At 11025 frames the loop
    // writes ten chunks of 1024 and a last one of 785.
    const int frames = static_cast<int>(samples.size()) / channels_;
    constexpr int kChunk = 1024;
    for (int at = 0; at < frames; at += kChunk) {
      const int n = std::min(kChunk, frames - at);
      // The encoder wants one array per channel, so the interleaved input is split up here.
      float** buffer = vorbis_analysis_buffer(&dsp_, n);
      for (int i = 0; i < n; ++i)
        for (int c = 0; c < channels_; ++c) buffer[c][i] = samples[static_cast<size_t>((at + i) * channels_ + c)];
      vorbis_analysis_wrote(&dsp_, n);
      Drain(out);
    }
    // Zero tells the encoder that the input has ended. It then releases the blocks it was holding
    // back and marks the last packet as the end of the stream, so Data can run only once per
    // writer.
    vorbis_analysis_wrote(&dsp_, 0);
    Drain(out);
    Flush(stream, out);
  }

  ogg_stream_state stream{};

 private:
  void Drain(std::vector<uint8_t>& out) {
    // Blocks overlap and vary in size, so one chunk may yield none or several. Analysis gets no
    // packet of its own because the bitrate stage hands the packets out.
    while (vorbis_analysis_blockout(&dsp_, &block_) == 1) {
      vorbis_analysis(&block_, nullptr);
      vorbis_bitrate_addblock(&block_);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp_, &packet) != 0) {
        ogg_stream_packetin(&stream, &packet);
        Pages(stream, out);
      }
    }
  }
  vorbis_info info_{};
  vorbis_comment comment_{};
  vorbis_dsp_state dsp_{};
  vorbis_block block_{};
  int channels_;
};

}  // namespace

std::vector<float> Tone(float hertz, float amplitude, float seconds, int channels, int rate) {
  // Fractions of a frame are cut off: 0.25 s at 44100 Hz gives 11025 frames.
  const auto frames = static_cast<size_t>(seconds * static_cast<float>(rate));
  std::vector<float> out(frames * static_cast<size_t>(channels));
  for (size_t i = 0; i < frames; ++i) {
    const float v = amplitude * std::sin(2.0f * std::numbers::pi_v<float> * hertz * static_cast<float>(i) /
                                         static_cast<float>(rate));
    for (int c = 0; c < channels; ++c) out[i * static_cast<size_t>(channels) + static_cast<size_t>(c)] = v;
  }
  return out;
}

std::vector<uint8_t> EncodeVorbis(const std::vector<float>& samples, int channels, int rate) {
  VorbisWriter writer(channels, rate, 7);
  std::vector<uint8_t> out;
  writer.Headers(out, out);
  writer.Data(samples, out);
  return out;
}

std::vector<uint8_t> EncodeTheora(int width, int height, int fps, int frames, const FramePainter& paint,
                                  const std::vector<float>& sound) {
  // Theora codes frames in blocks of 16 by 16. Whole multiples let the picture fill the frame,
  // with no cropping to set up.
  if (width % 16 != 0 || height % 16 != 0) throw std::invalid_argument("sizes are multiples of 16");
  th_info info;
  th_info_init(&info);
  info.frame_width = static_cast<ogg_uint32_t>(width);
  info.frame_height = static_cast<ogg_uint32_t>(height);
  info.pic_width = static_cast<ogg_uint32_t>(width);
  info.pic_height = static_cast<ogg_uint32_t>(height);
  info.fps_numerator = static_cast<ogg_uint32_t>(fps);
  info.fps_denominator = 1;
  info.aspect_numerator = 1;
  info.aspect_denominator = 1;
  info.colorspace = TH_CS_UNSPECIFIED;
  info.pixel_fmt = TH_PF_420;
  info.quality = 48;
  th_enc_ctx* encoder = th_encode_alloc(&info);
  // The encoder keeps its own copy of the settings, and clearing before the null check covers the
  // failure path too.
  th_info_clear(&info);
  if (encoder == nullptr) throw std::runtime_error("theora setup");

  ogg_stream_state video;
  ogg_stream_init(&video, 3);
  th_comment comment;
  th_comment_init(&comment);
  std::vector<uint8_t> first, rest, videoData, soundData;
  ogg_packet packet;
  bool firstPacket = true;
  // Every header has to be taken before the first frame goes in; zero means there are none left.
  while (th_encode_flushheader(encoder, &comment, &packet) > 0) {
    ogg_stream_packetin(&video, &packet);
    Flush(video, firstPacket ? first : rest);  // the identifying header alone on the first page
    firstPacket = false;
  }
  th_comment_clear(&comment);

  std::unique_ptr<VorbisWriter> voice;
  if (!sound.empty()) {
    voice = std::make_unique<VorbisWriter>(1, 22050, 5);
    // Appending to the same two vectors puts both streams' identifying pages ahead of all other
    // headers, as Ogg requires of streams that run side by side.
    voice->Headers(first, rest);
  }

  // Chroma is halved both ways, hence a quarter of the size: 32 by 16 gives 512 luma bytes and 128
  // in each chroma plane. The buffers are reused, so a painter finds the previous frame in them.
  std::vector<uint8_t> y(static_cast<size_t>(width * height)), cb(y.size() / 4), cr(y.size() / 4);
  for (int i = 0; i < frames; ++i) {
    paint(i, y, cb, cr);
    th_ycbcr_buffer planes;
    planes[0] = {width, height, width, y.data()};
    planes[1] = {width / 2, height / 2, width / 2, cb.data()};
    planes[2] = {width / 2, height / 2, width / 2, cr.data()};
    if (th_encode_ycbcr_in(encoder, planes) != 0) throw std::runtime_error("theora frame");
    // The encoder marks the end of the stream on the final packet, so it must know which frame is
    // the last.
    const int last = i + 1 == frames ? 1 : 0;
    while (th_encode_packetout(encoder, last, &packet) > 0) {
      ogg_stream_packetin(&video, &packet);
      Pages(video, videoData);
    }
  }
  Flush(video, videoData);
  ogg_stream_clear(&video);
  th_encode_free(encoder);
  if (voice) voice->Data(sound, soundData);

  // All video pages come before all sound pages, so a reader passes the whole video before it
  // meets the first sound data.
  std::vector<uint8_t> out = first;
  out.insert(out.end(), rest.begin(), rest.end());
  out.insert(out.end(), videoData.begin(), videoData.end());
  out.insert(out.end(), soundData.begin(), soundData.end());
  return out;
}

}  // namespace fixtures
