#include "platform/vorbis_clip.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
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

}  // namespace

engine::AudioClipPtr DecodeVorbis(std::span<const uint8_t> data, const std::string& name, std::string& error) {
  Reader reader{data};
  VorbisFile vf;
  const ov_callbacks callbacks{ReadBytes, Seek, nullptr, Tell};
  if (ov_open_callbacks(&reader, &vf.file, nullptr, 0, callbacks) != 0) {
    error = "not an Ogg Vorbis stream";
    return nullptr;
  }
  vf.open = true;
  const vorbis_info* info = ov_info(&vf.file, -1);
  if (info == nullptr || info->channels < 1 || info->channels > 2 || info->rate <= 0) {
    error = "only mono and stereo sounds are played";
    return nullptr;
  }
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
  const std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return DecodeVorbis(data, file.stem().string(), error);
}

}  // namespace platform
