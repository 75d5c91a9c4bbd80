// Ogg Vorbis clips as 16-bit PCM, decoded whole or, when long, streamed.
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
/// A long clip (music) is streamed from the file's bytes as it plays instead of decoded whole; a
/// stream that breaks off midway ends there.
engine::AudioClipPtr DecodeVorbisFile(const std::filesystem::path& file, std::string& error);

}  // namespace platform
