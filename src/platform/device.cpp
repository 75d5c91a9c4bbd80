/*
 * Connects the engine's hooks for links, vibration, sound and media to SDL and this platform's own
 * decoders. The Install functions only register functions or hand over a device; the haptic device
 * is not opened until the first vibration with a positive length.
 */
#include "platform/device.h"

#include <SDL.h>

#include <memory>

#include "engine/app.h"
#include "engine/audio.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/video.h"
#include "platform/openal_audio.h"
#include "platform/theora_video.h"
#include "platform/vorbis_clip.h"

namespace platform {
namespace {

/// The opened rumble device; closed, with its subsystem, at exit.
class Rumble {
 public:
  Rumble() {
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
      engine::log::Debug("vibration: {}", SDL_GetError());
      return;
    }
    ready_ = true;
    // Stops at the first device that can rumble and closes those that cannot. If none can, haptic_
    // stays null and Play does nothing.
    for (int i = 0; i < SDL_NumHaptics() && haptic_ == nullptr; ++i) {
      SDL_Haptic* h = SDL_HapticOpen(i);
      if (h == nullptr) continue;
      if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
        haptic_ = h;
      } else {
        SDL_HapticClose(h);
      }
    }
    engine::log::Debug("vibration: {}", haptic_ != nullptr ? "on" : "no device");
  }
  ~Rumble() {
    // The device is closed before its subsystem; ready_ ensures that only a successful start is
    // matched by a quit.
    if (haptic_ != nullptr) SDL_HapticClose(haptic_);
    if (ready_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
  }
  // A copy would close the same device a second time.
  Rumble(const Rumble&) = delete;
  Rumble& operator=(const Rumble&) = delete;
  void Play(int milliseconds) {
    if (haptic_ != nullptr) SDL_HapticRumblePlay(haptic_, 0.6f, static_cast<Uint32>(milliseconds));
  }

 private:
  SDL_Haptic* haptic_ = nullptr;
  bool ready_ = false;
};

}  // namespace

bool OpenUrl(const std::string& url) {
  if (!engine::Application::IsOpenableUrl(url)) {
    engine::log::Warn("not opened: {:?} is not a web or mail address", url);
    return false;
  }
  if (SDL_OpenURL(url.c_str()) != 0) {
    engine::log::Debug("cannot open {}: {}", url, SDL_GetError());
    return false;
  }
  return true;
}

void Vibrate(int milliseconds) {
  if (milliseconds <= 0) return;
  // Built on the first call that gets here and then kept, so devices are searched for only once.
  static Rumble rumble;
  rumble.Play(milliseconds);
}

void InstallDeviceServices() {
  engine::Application::openUrl = OpenUrl;
  engine::Application::vibrate = Vibrate;
  // A folder chosen before this call is kept.
  if (engine::Application::persistentDataPath.empty())
    engine::Application::persistentDataPath = engine::Application::DefaultDataPath();
}

bool InstallSound(bool silent) {
  std::unique_ptr<OpenAlAudioDevice> card = silent ? nullptr : OpenAlAudioDevice::Open();
  // Read before the move below, which leaves card null.
  const bool heard = card != nullptr;
  engine::AudioDevice::Install(std::move(card));
  return heard;
}

void InstallMediaDecoders() {
  engine::Resources::SetClipDecoder(DecodeVorbisFile);
  engine::VideoPlayer::SetOpener(OpenTheoraFile);
}

}  // namespace platform
