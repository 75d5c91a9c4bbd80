#include "engine/resources.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <thread>

#include "engine/audio.h"
#include "engine/levels.h"
#include "engine/log.h"

#ifndef KIVRO_CONTENT_DIR
#define KIVRO_CONTENT_DIR "build/content"
#endif

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* kPictureExtensions[] = {".webp", ".png"};
constexpr int kPlaceholderPixels = 8;
// Decoding threads at most; the main thread also decodes what a frame needs at once.
constexpr unsigned kLoadingThreads = 3;
// Threads that decode a clip batch's sounds, the calling one included.
constexpr size_t kClipDecodingThreads = 4;
/// How loaded a scene counts at most while its sounds decode.
constexpr float kSoundsDueProgress = 0.99f;
// A picture decoded for the size it is drawn at keeps this much more, so that it may grow a little
// (a pop, a pick-up) before it turns soft; its scale goes up in steps, so that scenes share it.
constexpr float kDrawnSizeMargin = 1.25f;
constexpr float kScaleSteps = 32;
// A picture that covers at least this much of the screen's width and height where it is drawn
// (a backdrop, a sky) is never drawn much smaller: it has no mipmaps and no margin to grow, and
// is decoded again should it be drawn larger or much smaller after all.
constexpr float kCoversScreen = 0.9f;
// Drawn at more screen pixels a texel than this, a picture decoded smaller than its file is
// decoded again larger; drawn at fewer than `kFewestWithoutMipmaps`, one without mipmaps gets them.
constexpr float kMostPixelsPerTexel = 1.01f;
constexpr float kFewestWithoutMipmaps = 0.6f;

/// The fraction of its file's pixels that a picture of `pixelsPerUnit` needs where a unit covers
/// `drawnPixelsPerUnit` screen pixels with `margin` to grow; 1 when that is not known.
float ScaleFor(float drawnPixelsPerUnit, float pixelsPerUnit, float margin = kDrawnSizeMargin) {
  if (drawnPixelsPerUnit <= 0 || pixelsPerUnit <= 0) return 1;
  const float scale = margin * drawnPixelsPerUnit / pixelsPerUnit;
  return std::min(1.0f, std::ceil(scale * kScaleSteps - 1e-3f) / kScaleSteps);
}

/// Whether a picture of `size` units drawn at `drawnPixelsPerUnit` covers the screen.
bool CoversScreen(Vec2 size, float drawnPixelsPerUnit) {
  if (drawnPixelsPerUnit <= 0 || !World::Exists()) return false;
  const Vec2 screen = World::Current().input.screenSize;
  return screen.x > 0 && screen.y > 0 && size.x * drawnPixelsPerUnit >= kCoversScreen * screen.x &&
         size.y * drawnPixelsPerUnit >= kCoversScreen * screen.y;
}

/// Screen pixels a unit covers at scale 1 when a caller does not say: under the camera of the
/// scene being built or shown; 0 (the file's size) when there is none.
float DefaultPixelsPerUnit() {
  if (!World::Exists()) return 0;
  const float own = ScenePixelsPerUnit(World::Current().activeScene());
  if (own > 0) return own;
  const Camera* camera = Camera::main();
  return camera ? camera->pixelsPerUnit() : 0;
}

// Soft pink and cream squares: plainly not a picture, but nothing alarming on a child's screen.
std::vector<uint8_t> PlaceholderPixels(int width, int height) {
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const bool light =
          ((x * kPlaceholderPixels / std::max(width, 1)) + (y * kPlaceholderPixels / std::max(height, 1))) % 2;
      uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
      p[0] = 0xff;
      p[1] = light ? 0xf8 : 0x8a;
      p[2] = light ? 0xe7 : 0xb8;
      p[3] = 0xff;
    }
  return rgba;
}

std::vector<uint8_t> FlipRows(const DecodedImage& image) {
  const size_t row = static_cast<size_t>(image.width) * 4;
  std::vector<uint8_t> out(image.rgba.size());
  for (int y = 0; y < image.height; ++y)
    std::copy_n(image.rgba.begin() + static_cast<long>(row * y), row,
                out.begin() + static_cast<long>(row * (image.height - 1 - y)));
  return out;
}

bool ValidImage(const DecodedImage& image) {
  return image.width > 0 && image.height > 0 &&
         image.rgba.size() == static_cast<size_t>(image.width) * image.height * 4;
}

struct Picture {
  std::shared_ptr<Sprite> sprite;
  std::shared_ptr<Texture> texture;
  fs::path file;         // empty: nothing to decode (placeholder)
  bool arrived = false;  // pixels applied (decoded or placeholder)
  bool failed = false;
  int filePixelsX = 0, filePixelsY = 0;  // from the sidecar; 0: not known
  float scale = 1;                       // of the file's pixels, as decoded or asked for
  bool mipmaps = true;
};

struct Job {
  std::string path;
  fs::path file;
  int width = 0, height = 0;  // 0: the file's own size
  bool mipmaps = true;
};

/// The decode that gives `p` its pixels at the scale it asks for.
Job JobFor(const std::string& path, const Picture& p) {
  Job job{path, p.file};
  job.mipmaps = p.mipmaps;
  if (p.scale < 1 && p.filePixelsX > 0 && p.filePixelsY > 0) {
    job.width = std::max(1, static_cast<int>(std::lround(static_cast<float>(p.filePixelsX) * p.scale)));
    job.height = std::max(1, static_cast<int>(std::lround(static_cast<float>(p.filePixelsY) * p.scale)));
  }
  return job;
}

struct Result {
  std::string path;
  int askedWidth = 0;   // the job's
  bool mipmaps = true;  // the job's
  DecodedImage image;   // pixels moved into `levels`
  std::vector<std::vector<uint8_t>> levels;
  bool ok = false;
  std::string error;
};

// The loading threads and their queues. Pictures are decoded in the order asked for.
class Loader {
 public:
  ~Loader() { Stop(); }

  void Queue(Job job) {
    std::lock_guard lock(mutex_);
    if (threads_.empty()) {
      const unsigned n = std::clamp(std::thread::hardware_concurrency(), 2u, 1u + kLoadingThreads) - 1;
      for (unsigned i = 0; i < n; ++i) threads_.emplace_back([this] { Run(); });
    }
    jobs_.push_back(std::move(job));
    wake_.notify_all();
  }

  std::vector<Result> TakeResults() {
    std::lock_guard lock(mutex_);
    return std::exchange(results_, {});
  }

  /// The result for `path`: taken from the finished ones, or decoded here if still queued. One that
  /// a loading thread has in work is awaited when `wait`, else nullopt with `inWork` set.
  std::optional<Result> Take(const std::string& path, ImageDecoder* decoder, bool wait, bool* inWork = nullptr) {
    std::unique_lock lock(mutex_);
    for (;;) {
      if (auto it = std::find_if(results_.begin(), results_.end(), [&](const Result& r) { return r.path == path; });
          it != results_.end()) {
        Result r = std::move(*it);
        results_.erase(it);
        return r;
      }
      if (auto it = std::find_if(jobs_.begin(), jobs_.end(), [&](const Job& j) { return j.path == path; });
          it != jobs_.end()) {
        Job job = std::move(*it);
        jobs_.erase(it);
        lock.unlock();
        return Decode(job, decoder);
      }
      if (!busy_.contains(path)) return std::nullopt;
      if (!wait) {
        if (inWork) *inWork = true;
        return std::nullopt;
      }
      done_.wait(lock);
    }
  }

  void Forget(const std::string& path) {
    std::lock_guard lock(mutex_);
    std::erase_if(jobs_, [&](const Job& j) { return j.path == path; });
    std::erase_if(results_, [&](const Result& r) { return r.path == path; });
  }

  void Stop() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
      jobs_.clear();
      wake_.notify_all();
    }
    for (auto& t : threads_) t.join();
    threads_.clear();
    std::lock_guard lock(mutex_);
    stopping_ = false;
    results_.clear();
  }

  void SetDecoder(std::shared_ptr<ImageDecoder> d) {
    std::lock_guard lock(mutex_);
    decoder_ = std::move(d);
  }
  std::shared_ptr<ImageDecoder> decoder() {
    std::lock_guard lock(mutex_);
    return decoder_;
  }

 private:
  static Result Decode(const Job& job, ImageDecoder* decoder) {
    Result r;
    r.path = job.path;
    r.askedWidth = job.width;
    r.mipmaps = job.mipmaps;
    if (!decoder) {
      r.error = "no picture decoder";
      return r;
    }
    try {
      r.ok = (job.width > 0 ? decoder->DecodeAt(job.file, job.width, job.height, r.image, r.error)
                            : decoder->Decode(job.file, r.image, r.error)) &&
             ValidImage(r.image);
      if (!r.ok && r.error.empty()) r.error = "decoder gave no pixels";
      // The device's work is done here, off the main thread: flipped, premultiplied, mipmapped,
      // in the decoded pixels' own memory where the decoder wrote the rows bottom first.
      if (r.ok) {
        const int width = r.image.width, height = r.image.height;
        std::vector<uint8_t> rows = r.image.bottomFirst ? std::move(r.image.rgba) : FlipRows(r.image);
        r.image.rgba = {};
        r.levels = LevelsFrom(std::move(rows), width, height, job.mipmaps, r.image.premultiplied);
      }
      r.image.rgba = {};
    } catch (const std::exception& e) {
      r.ok = false;
      r.error = e.what();
    }
    return r;
  }

  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (stopping_) return;
      Job job = std::move(jobs_.front());
      jobs_.pop_front();
      busy_.insert(job.path);
      std::shared_ptr<ImageDecoder> d = decoder_;
      lock.unlock();
      Result r = Decode(job, d.get());
      lock.lock();
      busy_.erase(busy_.find(job.path));
      results_.push_back(std::move(r));
      done_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::deque<Job> jobs_;
  std::vector<Result> results_;
  std::multiset<std::string> busy_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
  std::shared_ptr<ImageDecoder> decoder_;
};

class SceneTracker final : public LoadTracker {
 public:
  float Progress(const Scene& scene) override;
  void Forget(const Scene& scene) override { asked.erase(&scene); }
  std::map<const Scene*, std::vector<std::weak_ptr<Texture>>> asked;
};

struct State {
  fs::path root;
  bool rootSet = false;
  std::map<std::string, Picture> pictures;
  std::map<std::string, AudioClipPtr> clips;
  ClipDecoder clipDecoder;
  SceneTracker tracker;
  // Sounds of the open clip batch waiting to be decoded, and how deep the batches are.
  struct PendingClip {
    std::string path;
    fs::path file;
    std::shared_ptr<AudioClip> clip;
  };
  std::vector<PendingClip> pendingClips;
  int clipBatches = 0;
  // The sounds of an ended batch on threads of their own: each takes the next sound until none is
  // left, and what each gave is filled in on this thread once all are done (see FinishClips).
  struct ClipWork {
    std::vector<PendingClip> pending;
    std::vector<AudioClipPtr> decoded;
    std::vector<std::string> errors;
    std::atomic<size_t> next = 0, done = 0;
    std::vector<std::jthread> threads;  // last: joined first
  };
  std::unique_ptr<ClipWork> clipWork;  // decoding while frames go on (a preloaded scene's sounds)
  bool decodePictures = true;
  Loader loader;  // last: joined first on exit
};

State& S() {
  static State state;
  return state;
}

Picture* FindByTexture(const Texture& texture) {
  auto it = S().pictures.find(texture.path);
  if (it == S().pictures.end() || it->second.texture.get() != &texture) return nullptr;
  return &it->second;
}

/// Whether `r` was decoded at the size `p` asks for now (not before a caller wanted it larger).
bool Current(const Picture& p, const Result& r) {
  const Job job = JobFor(r.path, p);
  return r.askedWidth == job.width && r.mipmaps == job.mipmaps;
}

/// What the render system watches for: how large `p` may be drawn before it is decoded again.
void SetDrawnLimits(const Picture& p) {
  const bool finer = p.scale < 1 && p.filePixelsX > 0 && !p.failed;
  p.texture->redecodeAbove = finer ? kMostPixelsPerTexel : 0;
  p.texture->redecodeBelow = p.mipmaps || p.failed ? 0 : kFewestWithoutMipmaps;
}

/// Asks the loading threads for `p` again at its present scale and mipmaps; the pixels on the
/// device show until the new ones arrive.
void DecodeAgain(const std::string& path, Picture& p) {
  p.arrived = false;
  p.failed = false;
  S().loader.Forget(path);
  if (S().decodePictures)
    S().loader.Queue(JobFor(path, p));
  else
    p.arrived = true;
}

void Arrive(const std::string& path, Picture& p, Result& r) {
  if (p.arrived || !Current(p, r)) return;
  p.arrived = true;
  if (!r.ok) {
    log::Error("picture {} could not be decoded: {}", path, r.error);
    p.failed = true;
    p.texture->SetPixels(PlaceholderPixels(kPlaceholderPixels, kPlaceholderPixels), kPlaceholderPixels,
                         kPlaceholderPixels);
    SetDrawnLimits(p);
    return;
  }
  p.texture->SetLevels(std::move(r.levels), r.image.width, r.image.height);
  SetDrawnLimits(p);
}

std::optional<fs::path> PictureFile(const std::string& path) {
  for (const char* ext : kPictureExtensions) {
    fs::path f = Resources::PathOf(path + ext);
    std::error_code ec;
    if (fs::is_regular_file(f, ec)) return f;
  }
  return std::nullopt;
}

std::optional<std::string> ReadFile(const fs::path& file) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool ArrivedOnDevice(const Picture& p) {
  return p.arrived && (GraphicsDevice::Current() == nullptr || p.texture->deviceId != 0);
}

SpritePtr Placeholder(const std::string& path) {
  auto texture = std::make_shared<Texture>(kPlaceholderPixels, kPlaceholderPixels,
                                           PlaceholderPixels(kPlaceholderPixels, kPlaceholderPixels), false);
  texture->keepPixels = true;  // small, and it has no file to decode again
  texture->path = path;
  auto sprite = std::make_shared<Sprite>();
  sprite->name = path;
  sprite->texture = texture;
  S().pictures[path] = Picture{sprite, texture, {}, true, true};
  return sprite;
}

}  // namespace

float SceneTracker::Progress(const Scene& scene) {
  Resources::Pump(nullptr, 0);  // takes what the loading thread finished
  // Sounds still decoding keep the scene from being quite loaded; finished ones are filled in.
  const State::ClipWork* clips = S().clipWork.get();
  const bool soundsDue = clips != nullptr && clips->done < clips->pending.size();
  if (clips != nullptr && !soundsDue) Resources::FinishClips();
  const float most = soundsDue ? kSoundsDueProgress : 1.0f;
  auto it = asked.find(&scene);
  if (it == asked.end() || it->second.empty()) return most;
  size_t done = 0;
  for (const auto& weak : it->second) {
    auto texture = weak.lock();
    const Picture* p = texture ? FindByTexture(*texture) : nullptr;
    if (!p || ArrivedOnDevice(*p)) ++done;
  }
  return std::min(most, static_cast<float>(done) / static_cast<float>(it->second.size()));
}

void Resources::SetRoot(fs::path root) {
  S().root = std::move(root);
  S().rootSet = true;
}

const fs::path& Resources::Root() {
  State& s = S();
  if (!s.rootSet) {
    const char* env = std::getenv("KIVRO_CONTENT");
    s.root = (env && *env) ? fs::path(env) : fs::path(KIVRO_CONTENT_DIR);
    s.rootSet = true;
  }
  return s.root;
}

void Resources::SetDecoder(std::shared_ptr<ImageDecoder> decoder) { S().loader.SetDecoder(std::move(decoder)); }

void Resources::SetClipDecoder(ClipDecoder decoder) { S().clipDecoder = std::move(decoder); }

fs::path Resources::PathOf(const std::string& relative) { return Root() / relative; }

SpritePtr Resources::LoadSprite(const std::string& path, float drawnPixelsPerUnit) {
  State& s = S();
  SpritePtr sprite;
  if (drawnPixelsPerUnit <= 0) drawnPixelsPerUnit = DefaultPixelsPerUnit();
  if (auto it = s.pictures.find(path); it != s.pictures.end()) {
    Picture& p = it->second;
    sprite = p.sprite;
    const bool covers = CoversScreen(p.sprite->size, drawnPixelsPerUnit);
    const float scale = ScaleFor(drawnPixelsPerUnit, p.sprite->pixelsPerUnit, covers ? 1.0f : kDrawnSizeMargin);
    if ((scale > p.scale || (!covers && !p.mipmaps)) && !p.file.empty()) {
      // Wanted larger than it was decoded, or drawn small as well: decoded again; the pixels
      // there are show until then.
      p.scale = std::max(p.scale, scale);
      p.mipmaps = p.mipmaps || !covers;
      DecodeAgain(path, p);
    }
  } else {
    const auto file = PictureFile(path);
    if (!file) {
      log::Error("picture {} is missing from {}", path, Root().string());
      return Placeholder(path);
    }
    auto sprite0 = std::make_shared<Sprite>();
    sprite0->name = path;
    int pixelsW = 0, pixelsH = 0;
    bool sized = false;
    if (auto text = ReadFile(PathOf(path + ".json"))) {
      try {
        const auto j = nlohmann::json::parse(*text);
        sprite0->size = {j.at("size").at(0).get<float>(), j.at("size").at(1).get<float>()};
        if (j.contains("pivot")) sprite0->pivot = {j["pivot"].at(0).get<float>(), j["pivot"].at(1).get<float>()};
        sprite0->pixelsPerUnit = j.value("ppu", 128.0f);
        if (j.contains("pixels")) {
          pixelsW = j["pixels"].at(0).get<int>();
          pixelsH = j["pixels"].at(1).get<int>();
        }
        sized = sprite0->size.x > 0 && sprite0->size.y > 0;
      } catch (const std::exception& e) {
        log::Error("picture {} has a damaged sidecar: {}", path, e.what());
      }
    }
    auto texture = std::make_shared<Texture>(std::max(pixelsW, 1), std::max(pixelsH, 1), std::vector<uint8_t>{});
    texture->path = path;
    sprite0->texture = texture;
    Picture& p = s.pictures[path] = Picture{sprite0, texture, *file, false};
    if (sized) {
      p.filePixelsX = pixelsW;
      p.filePixelsY = pixelsH;
      p.mipmaps = !CoversScreen(sprite0->size, drawnPixelsPerUnit);
      p.scale = ScaleFor(drawnPixelsPerUnit, sprite0->pixelsPerUnit, p.mipmaps ? kDrawnSizeMargin : 1.0f);
    }
    if (!sized) {
      // Without a sidecar the size comes from the pixels, so decode now.
      s.loader.Queue({path, *file});
      FinishNow(*texture);
      sprite0->size = p.failed ? Vec2(1) : Vec2(texture->width(), texture->height()) / sprite0->pixelsPerUnit;
    } else if (!s.decodePictures) {
      p.arrived = true;  // sized by its sidecar; nothing will draw it
    } else {
      s.loader.Queue(JobFor(path, p));
    }
    sprite = sprite0;
  }
  if (World::Exists() && World::Current().building()) {
    auto& list = s.tracker.asked[&World::Current().activeScene()];
    list.push_back(sprite->texture);
  }
  return sprite;
}

bool Resources::Exists(const std::string& path) {
  if (PictureFile(path)) return true;
  std::error_code ec;
  for (const char* ext : {"", ".txt", ".json", ".ogg", ".wav", ".ogv", ".ttf"})
    if (fs::is_regular_file(PathOf(path + ext), ec)) return true;
  return false;
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
  for (const char* ext : {"", ".txt", ".json"})
    if (auto text = ReadFile(PathOf(path + ext))) return text;
  return std::nullopt;
}

AudioClipPtr Resources::LoadClip(const std::string& path) {
  State& s = S();
  if (auto it = s.clips.find(path); it != s.clips.end()) {
    // One that is decoding on the batch's threads is asked for now: it is waited for.
    if (s.clipWork && std::any_of(s.clipWork->pending.begin(), s.clipWork->pending.end(),
                                  [&](const State::PendingClip& c) { return c.clip == it->second; })) {
      FinishClips();
      return LoadClip(path);  // a damaged one left the cache and is tried again
    }
    return it->second;
  }
  std::optional<fs::path> file;
  std::error_code ec;
  for (const char* ext : {".ogg", ".wav", ""})
    if (fs::is_regular_file(PathOf(path + ext), ec)) {
      file = PathOf(path + ext);
      break;
    }
  if (!file) {
    log::Error("sound {} is missing from {}", path, Root().string());
    return nullptr;
  }
  if (!s.clipDecoder) {
    log::Error("sound {} cannot be decoded: no sound decoder", path);
    return nullptr;
  }
  if (s.clipBatches > 0) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = file->stem().string();
    s.pendingClips.push_back({path, *file, clip});
    s.clips[path] = clip;
    return clip;
  }
  std::string error;
  AudioClipPtr clip = s.clipDecoder(*file, error);
  if (!clip) {
    log::Error("sound {} could not be decoded: {}", path, error);
    return nullptr;
  }
  s.clips[path] = clip;
  return clip;
}

void Resources::BeginClipBatch() {
  FinishClips();
  ++S().clipBatches;
}

void Resources::EndClipBatch(bool inBackground) {
  State& s = S();
  if (s.clipBatches == 0) return;
  --s.clipBatches;
  if (s.clipBatches > 0 || s.pendingClips.empty()) return;
  auto work = std::make_unique<State::ClipWork>();
  work->pending = std::exchange(s.pendingClips, {});
  work->decoded.resize(work->pending.size());
  work->errors.resize(work->pending.size());
  const auto run = [w = work.get(), decoder = s.clipDecoder] {
    for (size_t i; (i = w->next++) < w->pending.size(); ++w->done)
      w->decoded[i] = decoder(w->pending[i].file, w->errors[i]);
  };
  const size_t threads = std::min(kClipDecodingThreads, work->pending.size());
  if (inBackground) {
    for (size_t t = 0; t < threads; ++t) work->threads.emplace_back(run);
    s.clipWork = std::move(work);
    return;
  }
  for (size_t t = 1; t < threads; ++t) work->threads.emplace_back(run);
  run();
  s.clipWork = std::move(work);
  FinishClips();
}

void Resources::FinishClips() {
  State& s = S();
  if (!s.clipWork) return;
  const std::unique_ptr<State::ClipWork> work = std::move(s.clipWork);
  work->threads.clear();
  for (size_t i = 0; i < work->pending.size(); ++i) {
    const State::PendingClip& pending = work->pending[i];
    if (work->decoded[i]) {
      *pending.clip = *work->decoded[i];
      continue;
    }
    log::Error("sound {} could not be decoded: {}", pending.path, work->errors[i]);
    // A later load tries again and says so; this clip plays nothing.
    if (auto it = s.clips.find(pending.path); it != s.clips.end() && it->second == pending.clip) s.clips.erase(it);
  }
}

void Resources::Pump(const std::function<void(Texture&)>& upload, size_t byteBudget) {
  State& s = S();
  for (Result& r : s.loader.TakeResults()) {
    auto it = s.pictures.find(r.path);
    if (it != s.pictures.end()) Arrive(r.path, it->second, r);
  }
  if (!upload) return;
  size_t sent = 0;
  for (auto& [path, p] : s.pictures) {
    if (sent >= byteBudget) break;
    if (!p.arrived || p.texture->deviceId != 0 || !p.texture->hasData()) continue;
    sent += p.texture->levels().empty() ? p.texture->pixels().size() : p.texture->levels()[0].size();
    upload(*p.texture);
  }
}

void Resources::DrawnAt(Texture& texture, float pixelsPerTexel) {
  Picture* p = FindByTexture(texture);
  if (!p || p->file.empty() || p->failed || pixelsPerTexel <= 0) return;
  const std::string& path = texture.path;
  if (texture.redecodeBelow > 0 && pixelsPerTexel < texture.redecodeBelow && !p->mipmaps) {
    p->mipmaps = true;
    DecodeAgain(path, *p);
  }
  if (texture.redecodeAbove > 0 && pixelsPerTexel > texture.redecodeAbove && p->filePixelsX > 0) {
    // The scale the pixels there were decoded at, grown to how large they are drawn, with room.
    const float decoded = static_cast<float>(texture.width()) / static_cast<float>(p->filePixelsX);
    const float wanted =
        std::min(1.0f, std::ceil(decoded * pixelsPerTexel * kDrawnSizeMargin * kScaleSteps) / kScaleSteps);
    if (wanted > p->scale) {
      p->scale = wanted;
      DecodeAgain(path, *p);
    }
  }
}

bool Resources::OnItsWay(const Texture& texture) {
  // Pixels already on the device draw at once, also while larger ones are decoding.
  return texture.deviceId == 0 && FindByTexture(texture) != nullptr;
}

namespace {

/// Gives a loaded picture's texture its pixels: a finished decode, a queued one done here, or, when
/// `wait`, one that a loading thread has in work. False while that one is in work and not awaited.
bool Finish(Texture& texture, bool wait) {
  Picture* p = FindByTexture(texture);
  if (!p || p->arrived) return true;
  State& s = S();
  bool inWork = false;
  // Results decoded before the picture was wanted larger are passed over.
  while (auto r = s.loader.Take(texture.path, s.loader.decoder().get(), wait, &inWork)) {
    Arrive(texture.path, *p, *r);
    if (p->arrived) return true;
  }
  if (inWork) return false;
  // Neither queued nor in work nor finished: decode it again.
  s.loader.Queue(JobFor(texture.path, *p));
  if (auto again = s.loader.Take(texture.path, s.loader.decoder().get(), wait)) Arrive(texture.path, *p, *again);
  return p->arrived;
}

}  // namespace

void Resources::FinishNow(Texture& texture) { Finish(texture, true); }

bool Resources::TryFinish(Texture& texture) { return Finish(texture, false); }

void Resources::Reload(Texture& texture) {
  Picture* p = FindByTexture(texture);
  if (!p || p->file.empty()) return;
  p->arrived = false;
  p->failed = false;
  S().loader.Queue(JobFor(texture.path, *p));
}

void Resources::SetDecodePictures(bool decode) { S().decodePictures = decode; }

void Resources::FreeUnused() {
  State& s = S();
  for (auto it = s.pictures.begin(); it != s.pictures.end();) {
    // Held only by the cache: the sprite by the entry, the texture by the entry and the sprite.
    if (it->second.sprite.use_count() == 1 && it->second.texture.use_count() <= 2) {
      s.loader.Forget(it->first);
      it = s.pictures.erase(it);
    } else {
      ++it;
    }
  }
  std::erase_if(s.clips, [](const auto& c) { return c.second.use_count() == 1; });
  for (auto it = s.tracker.asked.begin(); it != s.tracker.asked.end();) {
    std::erase_if(it->second, [](const auto& w) { return w.expired(); });
    it = it->second.empty() ? s.tracker.asked.erase(it) : std::next(it);
  }
  if (World::Exists()) s.tracker.asked.erase(&World::Current().activeScene());
}

void Resources::Reset() {
  State& s = S();
  if (s.clipWork) s.clipWork->threads.clear();
  s.clipWork.reset();
  s.loader.Stop();
  s.pictures.clear();
  s.clips.clear();
  s.pendingClips.clear();
  s.clipBatches = 0;
  s.tracker.asked.clear();
  s.decodePictures = true;
}

size_t Resources::cachedCount() { return S().pictures.size() + S().clips.size(); }

LoadTracker& Resources::Tracker() { return S().tracker; }

}  // namespace engine
