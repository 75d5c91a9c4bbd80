// Ogg Vorbis clips decoded whole into 16-bit PCM.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "engine/audio.h"

namespace platform {

/// A mono or stereo Vorbis stream in memory; nullptr, with the reason in `error`, when it is not
/// one or is damaged. A gap in the stream is passed over; a stream that breaks off is refused.
engine::AudioClipPtr DecodeVorbis(std::span<const uint8_t> data, const std::string& name, std::string& error);
/// The same from a file; the clip is named after the file's stem. Fits Resources' clip decoder.
engine::AudioClipPtr DecodeVorbisFile(const std::filesystem::path& file, std::string& error);

}  // namespace platform
