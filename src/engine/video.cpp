/*
 * Plays a video by decoding frames into a texture for a sprite renderer, with its sound on the
 * audio device. Prepare opens the stream through the installed opener and builds the texture and
 * sprite; Play calls it first, then starts or resumes the sound. Update delivers pending
 * callbacks, takes the clock from the sound while that plays and decodes frames until the picture
 * has caught up. The methods share one State, which does not exist until Prepare has run, so Stop,
 * Update and the getters test for it.
 */
#include "engine/video.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/resources.h"
#include "engine/world.h"

namespace engine {
namespace {

// Empty until SetOpener is called, which Prepare reports as a missing decoder.
VideoOpener& Opener() {
  static VideoOpener opener;
  return opener;
}

/// Pixels a unit of the video's sprite, as for pictures; a scene sizes it through the renderer.
constexpr float kPixelsPerUnit = 128;

}  // namespace

struct VideoPlayer::State {
  std::unique_ptr<VideoStream> stream;
  TexturePtr texture;
  SpritePtr sprite;
  bool prepared = false;
  bool failed = false;
  bool playing = false;
  bool announcePrepared = false;  // prepareCompleted is due on the next step
  bool announceEnd = false;       // loopPointReached is due on the next step
  double clock = 0;               // seconds into the video
  int64_t shown = 0;              // frames shown
  uint32_t voice = 0;             // the sound track on the audio device
  std::vector<uint8_t> pixels;
};

void VideoPlayer::SetOpener(VideoOpener opener) { Opener() = std::move(opener); }

// The state is not copied: the copy opens its own stream and has its own clock and voice.
VideoPlayer::VideoPlayer(const VideoPlayer& other)
    : Behaviour(other),
      path(other.path),
      file(other.file),
      target(other.target),
      playOnAwake(other.playOnAwake),
      isLooping(other.isLooping),
      volume(other.volume),
      prepareCompleted(other.prepareCompleted),
      loopPointReached(other.loopPointReached) {}

// A failure is final for this player, as Prepare returns early from then on. The end is announced
// so that code waiting for loopPointReached goes on.
void VideoPlayer::Fail(const std::string& why) {
  log::Error("video {}: {}", file.empty() ? path : file.string(), why);
  state->failed = true;
  state->playing = false;
  state->announceEnd = true;
}

void VideoPlayer::Prepare() {
  if (!state) state = std::make_shared<State>();
  if (state->prepared || state->failed) return;
  const std::filesystem::path where = file.empty() ? Resources::PathOf(path + ".ogv") : file;
  if (!Opener()) {
    Fail("no video decoder is installed");
    return;
  }
  std::string error;
  state->stream = Opener()(where, error);
  if (!state->stream) {
    Fail(error.empty() ? "cannot be opened" : error);
    return;
  }
  const int w = state->stream->width(), h = state->stream->height();
  // Black until the first frame arrives.
  std::vector<uint8_t> black(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
  // Every fourth byte is alpha, so the black is opaque.
  for (size_t i = 3; i < black.size(); i += 4) black[i] = 255;
  state->texture = std::make_shared<Texture>(w, h, std::move(black), false);
  state->texture->keepPixels = false;
  state->texture->path = where.string();
  auto sprite = std::make_shared<Sprite>();
  sprite->name = path.empty() ? where.stem().string() : path;
  sprite->texture = state->texture;
  sprite->pixelsPerUnit = kPixelsPerUnit;
  // A width of 1280 pixels makes 10 units.
  sprite->size = {static_cast<float>(w) / kPixelsPerUnit, static_cast<float>(h) / kPixelsPerUnit};
  state->sprite = sprite;
  state->prepared = true;
  state->announcePrepared = true;
  SpriteRenderer* renderer = target ? target.Get() : GetComponent<SpriteRenderer>();
  if (renderer != nullptr) renderer->sprite = state->sprite;
}

bool VideoPlayer::isPrepared() const { return state && state->prepared; }

void VideoPlayer::Play() {
  Prepare();
  if (!state->prepared || state->playing) return;
  state->playing = true;
  if (AudioClipPtr sound = state->stream->sound()) {
    AudioDevice& device = AudioDevice::Current();
    // A voice still held was paused by OnDisable and goes on from where it stopped.
    if (state->voice != 0) {
      device.SetPaused(state->voice, false);
    } else if (state->clock < sound->length()) {
      state->voice = device.Start(sound, std::clamp(volume, 0.0f, 1.0f), 1, false);
    }
  }
}

void VideoPlayer::StopSound() {
  if (state && state->voice != 0) AudioDevice::Current().Stop(state->voice);
  if (state) state->voice = 0;
}

// The player stays prepared, so Play can start again at once; the texture keeps its last picture.
void VideoPlayer::Stop() {
  if (!state) return;
  StopSound();
  state->playing = false;
  state->clock = 0;
  state->shown = 0;
  if (state->stream) state->stream->Rewind();
}

bool VideoPlayer::isPlaying() const { return state && state->playing; }

int64_t VideoPlayer::frame() const { return state ? state->shown : 0; }

int64_t VideoPlayer::frameCount() const { return state && state->stream ? state->stream->frameCount() : 0; }

void VideoPlayer::Awake() {
  if (playOnAwake) Play();
}

void VideoPlayer::Update() {
  if (!state) return;
  // A callback can destroy the player, so `self` is asked before the state is touched again.
  Ref<VideoPlayer> self(this);
  if (state->announcePrepared) {
    state->announcePrepared = false;
    if (prepareCompleted) prepareCompleted();
    if (!self) return;  // the callback destroyed this player's object
  }
  if (state->announceEnd) {
    state->announceEnd = false;
    if (loopPointReached) loopPointReached();
    return;
  }
  if (!state->playing) return;

  AudioDevice& device = AudioDevice::Current();
  if (state->voice != 0 && device.Playing(state->voice)) {
    state->clock = device.Position(state->voice);  // the picture follows the sound
  } else {
    // There is no sound, or it ended before the picture: real time is counted on from the last
    // position.
    state->clock += world().time.unscaledDeltaTime;
  }
  VideoStream& stream = *state->stream;
  // Frame n is shown from n / fps on.
  const auto due = static_cast<int64_t>(std::floor(state->clock * stream.framesPerSecond())) + 1;
  bool changed = false;
  // At 25 frames a second and clock 0.1, due is floor(2.5) + 1 = 3: frames 0, 1 and 2. A long gap
  // is made up over several updates, at most kMaxFramesPerStep frames each, and just the last
  // decoded frame reaches the texture.
  for (int i = 0; i < kMaxFramesPerStep && state->shown < due; ++i) {
    if (!stream.Next(state->pixels)) {
      if (stream.damaged()) log::Error("video {}: damaged at frame {}", path, state->shown);
      // The end: told now, also when damage cut it short.
      const bool loop = isLooping && !stream.damaged();
      StopSound();
      state->clock = 0;
      if (loop) {
        state->shown = 0;
        stream.Rewind();
        // Play returns early while `playing` is set. StopSound has cleared the voice, so the sound
        // starts anew.
        state->playing = false;
        Play();
      } else {
        state->playing = false;
      }
      // Done before the callback, which may destroy the player; nothing is touched after it.
      if (changed) state->texture->SetPixels(std::move(state->pixels), stream.width(), stream.height());
      if (loopPointReached) loopPointReached();
      return;
    }
    ++state->shown;
    changed = true;
  }
  if (changed) state->texture->SetPixels(std::move(state->pixels), stream.width(), stream.height());
}

// The voice and clock are kept, so a later Play resumes instead of starting over.
void VideoPlayer::OnDisable() {
  if (state && state->voice != 0) AudioDevice::Current().SetPaused(state->voice, true);
  if (state) state->playing = false;
}

void VideoPlayer::OnDestroy() { StopSound(); }

}  // namespace engine
