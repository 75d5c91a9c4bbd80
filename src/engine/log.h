// The engine log. Trace goes to debug level; errors are counted so that test players can fail.
#pragma once

#include <spdlog/spdlog.h>

#include <cstddef>
#include <string>

namespace engine::log {

void Init(bool verbose);
size_t ErrorCount();
void ResetErrorCount();

template <class... Args>
void Debug(spdlog::format_string_t<Args...> fmt, Args&&... args) {
  spdlog::debug(fmt, std::forward<Args>(args)...);
}
template <class... Args>
void Info(spdlog::format_string_t<Args...> fmt, Args&&... args) {
  spdlog::info(fmt, std::forward<Args>(args)...);
}
template <class... Args>
void Warn(spdlog::format_string_t<Args...> fmt, Args&&... args) {
  spdlog::warn(fmt, std::forward<Args>(args)...);
}
void CountError();
template <class... Args>
void Error(spdlog::format_string_t<Args...> fmt, Args&&... args) {
  CountError();
  spdlog::error(fmt, std::forward<Args>(args)...);
}

}  // namespace engine::log
