#include "platform/vorbis_clip.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

namespace platform {
namespace {

/// Reading position over bytes in memory, for the decoder's callbacks.
struct Reader {
  std::span<const uint8_t> data;
  size_t at = 0;
};

size_t ReadBytes(void* out, size_t size, size_t count, void* source) {
  auto* r = static_cast<Reader*>(source);
  const size_t want = size * count;
  const size_t n = std::min(want, r->data.size() - r->at);
  if (n > 0) std::memcpy(out, r->data.data() + r->at, n);
  r->at += n;
  return size == 0 ? 0 : n / size;
}

int Seek(void* source, ogg_int64_t offset, int whence) {
  auto* r = static_cast<Reader*>(source);
  const auto size = static_cast<ogg_int64_t>(r->data.size());
  ogg_int64_t base = 0;
  if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(r->at);
  if (whence == SEEK_END) base = size;
  const ogg_int64_t to = base + offset;
  if (to < 0 || to > size) return -1;
  r->at = static_cast<size_t>(to);
  return 0;
}

long Tell(void* source) { return static_cast<long>(static_cast<Reader*>(source)->at); }

/// The decoder's state, cleared on every way out.
class VorbisFile {
 public:
  VorbisFile() = default;
  VorbisFile(const VorbisFile&) = delete;
  VorbisFile& operator=(const VorbisFile&) = delete;
  ~VorbisFile() {
    if (open) ov_clear(&file);
  }
  OggVorbis_File file{};
  bool open = false;
};

const ov_callbacks kCallbacks{ReadBytes, Seek, nullptr, Tell};

/// Clips longer than this (in frames at 44.1 kHz: about 8 seconds) decode in parallel parts.
constexpr ogg_int64_t kParallelFrames = ogg_int64_t{8} * 44100;
constexpr unsigned kMaxParts = 4;
/// Clips from files this many seconds long (music) are streamed rather than decoded whole.
constexpr ogg_int64_t kStreamSeconds = 10;

/// Decodes frames [start, end) of a single-link stream into `out` (interleaved, `channels` wide).
/// Seeking is exact to the sample, so parts put side by side equal one decode from the start.
bool DecodeRange(std::span<const uint8_t> data, ogg_int64_t start, ogg_int64_t end, int channels, int16_t* out) {
  Reader reader{data};
  VorbisFile vf;
  if (ov_open_callbacks(&reader, &vf.file, nullptr, 0, kCallbacks) != 0) return false;
  vf.open = true;
  if (ov_pcm_seek(&vf.file, start) != 0) return false;
  const size_t frameBytes = sizeof(int16_t) * static_cast<size_t>(channels);
  size_t left = static_cast<size_t>(end - start) * frameBytes;
  char* at = reinterpret_cast<char*>(out);
  int section = 0;
  while (left > 0) {
    const long n = ov_read(&vf.file, at, static_cast<int>(std::min<size_t>(left, 65536)), 0, 2, 1, &section);
    if (n <= 0 || section != 0) return false;  // the end came early, or damage: the whole decode says why
    at += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

/// The whole clip in parts on threads of their own, or nullptr when the stream does not allow it.
engine::AudioClipPtr DecodeInParts(std::span<const uint8_t> data, OggVorbis_File& file, const std::string& name) {
  const vorbis_info* info = ov_info(&file, -1);
  const ogg_int64_t total = ov_pcm_total(&file, -1);
  const unsigned parts = std::min(kMaxParts, std::max(1u, std::thread::hardware_concurrency()));
  if (ov_seekable(&file) == 0 || ov_streams(&file) != 1 || total < kParallelFrames || parts < 2) return nullptr;
  auto clip = std::make_shared<engine::AudioClip>();
  clip->name = name;
  clip->channels = info->channels;
  clip->sampleRate = static_cast<int>(info->rate);
  clip->samples.resize(static_cast<size_t>(total) * static_cast<size_t>(info->channels));
  std::vector<char> ok(parts, 0);
  {
    std::vector<std::jthread> workers;
    for (unsigned p = 0; p < parts; ++p) {
      const ogg_int64_t start = total * p / parts, end = total * (p + 1) / parts;
      int16_t* out = clip->samples.data() + static_cast<size_t>(start) * static_cast<size_t>(clip->channels);
      workers.emplace_back([data, start, end, channels = clip->channels, out, done = &ok[p]] {
        *done = DecodeRange(data, start, end, channels, out) ? 1 : 0;
      });
    }
  }
  if (std::find(ok.begin(), ok.end(), 0) != ok.end()) return nullptr;
  return clip;
}

/// Frames of a streamed clip, read from its encoded bytes, which every stream of the clip shares.
class VorbisStream final : public engine::ClipStream {
 public:
  VorbisStream(std::shared_ptr<const std::vector<uint8_t>> data, int channels)
      : data_(std::move(data)), reader_{*data_}, channels_(channels) {
    vf_.open = ov_open_callbacks(&reader_, &vf_.file, nullptr, 0, kCallbacks) == 0;
  }
  VorbisStream(const VorbisStream&) = delete;
  VorbisStream& operator=(const VorbisStream&) = delete;

  size_t Read(int16_t* out, size_t frames) override {
    if (!vf_.open) return 0;
    const size_t frameBytes = sizeof(int16_t) * static_cast<size_t>(channels_);
    size_t left = frames * frameBytes;
    char* at = reinterpret_cast<char*>(out);
    int section = 0;
    while (left >= frameBytes) {
      const long n = ov_read(&vf_.file, at, static_cast<int>(std::min<size_t>(left, 65536)), 0, 2, 1, &section);
      if (n == OV_HOLE) continue;  // a lost page: the sound skips a little
      if (n <= 0) break;           // the end, or damage: the clip ends here
      at += n;
      left -= static_cast<size_t>(n);
    }
    return frames - left / frameBytes;
  }

  bool Rewind() override { return vf_.open && ov_pcm_seek(&vf_.file, 0) == 0; }

 private:
  std::shared_ptr<const std::vector<uint8_t>> data_;
  Reader reader_;
  VorbisFile vf_;
  int channels_;
};

/// The clip streamed from `data`, or nullptr when it is short, or unusual in a way that the whole
/// decode handles (several links, not seekable, not mono or stereo).
engine::AudioClipPtr Streamed(const std::shared_ptr<const std::vector<uint8_t>>& data, const std::string& name) {
  Reader reader{*data};
  VorbisFile vf;
  if (ov_open_callbacks(&reader, &vf.file, nullptr, 0, kCallbacks) != 0) return nullptr;
  vf.open = true;
  const vorbis_info* info = ov_info(&vf.file, -1);
  const ogg_int64_t total = ov_pcm_total(&vf.file, -1);
  if (info == nullptr || info->channels < 1 || info->channels > 2 || info->rate <= 0 || ov_seekable(&vf.file) == 0 ||
      ov_streams(&vf.file) != 1 || total < kStreamSeconds * info->rate)
    return nullptr;
  auto clip = std::make_shared<engine::AudioClip>();
  clip->name = name;
  clip->channels = info->channels;
  clip->sampleRate = static_cast<int>(info->rate);
  clip->streamedFrames = total;
  clip->openStream = [data, channels = clip->channels]() -> std::unique_ptr<engine::ClipStream> {
    return std::make_unique<VorbisStream>(data, channels);
  };
  return clip;
}

}  // namespace

engine::AudioClipPtr DecodeVorbis(std::span<const uint8_t> data, const std::string& name, std::string& error) {
  Reader reader{data};
  VorbisFile vf;
  if (ov_open_callbacks(&reader, &vf.file, nullptr, 0, kCallbacks) != 0) {
    error = "not an Ogg Vorbis stream";
    return nullptr;
  }
  vf.open = true;
  const vorbis_info* info = ov_info(&vf.file, -1);
  if (info == nullptr || info->channels < 1 || info->channels > 2 || info->rate <= 0) {
    error = "only mono and stereo sounds are played";
    return nullptr;
  }
  // Music is long: its parts decode side by side. Anything unusual goes the plain way below.
  if (engine::AudioClipPtr whole = DecodeInParts(data, vf.file, name)) return whole;
  auto clip = std::make_shared<engine::AudioClip>();
  clip->name = name;
  clip->channels = info->channels;
  clip->sampleRate = static_cast<int>(info->rate);
  const ogg_int64_t total = ov_pcm_total(&vf.file, -1);
  if (total > 0) clip->samples.reserve(static_cast<size_t>(total) * static_cast<size_t>(info->channels));
  std::vector<char> chunk(16384);
  int section = 0;
  for (;;) {
    const long n = ov_read(&vf.file, chunk.data(), static_cast<int>(chunk.size()), 0, 2, 1, &section);
    if (n == 0) break;
    if (n == OV_HOLE) continue;  // a lost page: the sound skips a little
    if (n < 0) {
      error = "the sound breaks off";
      return nullptr;
    }
    const vorbis_info* now = ov_info(&vf.file, section);
    if (now == nullptr || now->channels != clip->channels || now->rate != clip->sampleRate) {
      error = "the sound changes its channels or rate midway";
      return nullptr;
    }
    const size_t count = static_cast<size_t>(n) / sizeof(int16_t);
    const size_t at = clip->samples.size();
    clip->samples.resize(at + count);
    std::memcpy(clip->samples.data() + at, chunk.data(), count * sizeof(int16_t));
  }
  // A partial frame at the end is cut off.
  clip->samples.resize(clip->samples.size() - clip->samples.size() % static_cast<size_t>(clip->channels));
  if (clip->samples.empty()) {
    error = "the sound is empty";
    return nullptr;
  }
  return clip;
}

engine::AudioClipPtr DecodeVorbisFile(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read " + file.string();
    return nullptr;
  }
  // Read at its exact size: a streamed clip holds these bytes as long as it lives.
  std::vector<uint8_t> bytes;
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  if (!ec) {
    bytes.resize(size);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
    bytes.resize(static_cast<size_t>(in.gcount()));
  }
  const auto data = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
  if (engine::AudioClipPtr streamed = Streamed(data, file.stem().string())) return streamed;
  return DecodeVorbis(*data, file.stem().string(), error);
}

}  // namespace platform
