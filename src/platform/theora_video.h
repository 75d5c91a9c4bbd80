// Ogg Theora videos with an optional Vorbis sound track, decoded from memory.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/video.h"

namespace platform {

/// The video in `data`; nullptr with the reason in `error` when it holds no Theora stream.
/// A damaged sound track is left out; the picture still plays.
std::unique_ptr<engine::VideoStream> OpenTheora(std::vector<uint8_t> data, std::string& error);
/// The same from a file. Fits VideoPlayer::SetOpener.
std::unique_ptr<engine::VideoStream> OpenTheoraFile(const std::filesystem::path& file, std::string& error);

}  // namespace platform
