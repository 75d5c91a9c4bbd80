// The device services behind Application: the system's URL opener, vibration and the sound card.
#pragma once

#include <string>

namespace platform {

/// Hands an address that Application::IsOpenableUrl accepts to the system's opener, never to a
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

}  // namespace platform
