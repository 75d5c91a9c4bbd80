// The device services behind Application: the system's URL opener, vibration and the sound card.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {
class World;
}

namespace platform {

/// Hands an address, as Application::OpenableUrl makes it, to the system's opener, never to a
/// shell; false when refused or when the opener failed.
bool OpenUrl(const std::string& url);
/// Rumbles the first haptic device that can, for `milliseconds`; nothing where there is none.
void Vibrate(int milliseconds);
/// Sets Application's openUrl and vibrate, and its data folder when it is not set yet.
void InstallDeviceServices();
/// Installs the sound card as the audio device, or the null mixer when `silent` or when there is
/// none. Returns whether sound is heard.
bool InstallSound(bool silent);
/// Gives Resources the Vorbis clip decoder and VideoPlayer the Theora opener.
void InstallMediaDecoders();

struct ServiceOptions {
  bool silent = false;  // the null mixer instead of the sound card (test players, benchmarks)
  /// The settings file; empty keeps settings in memory only. Defaults to Prefs::DefaultFile().
  std::optional<std::filesystem::path> settings;
};
/// What a program of ours starts with, in one call: the device services, the media decoders,
/// the sound card or the null mixer, the settings file, and the world systems that step the sound
/// and save changed settings at the end of each frame. Returns whether sound is heard.
bool StartServices(engine::World& world, const ServiceOptions& options);

}  // namespace platform
