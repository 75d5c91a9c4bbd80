#include "engine/log.h"

#include <spdlog/sinks/stdout_color_sinks.h>

#include <atomic>

namespace engine::log {
namespace {
std::atomic<size_t> g_errors{0};
}

void Init(bool verbose) {
  // Once a process: later calls (a second run in one process) only set the level.
  auto logger = spdlog::get("kivro");
  if (!logger) logger = spdlog::stderr_color_mt("kivro");
  spdlog::set_default_logger(logger);
  spdlog::set_pattern("%^%l%$: %v");
  spdlog::set_level(verbose ? spdlog::level::debug : spdlog::level::warn);
}

size_t ErrorCount() { return g_errors.load(); }
void ResetErrorCount() { g_errors = 0; }
void CountError() { ++g_errors; }

}  // namespace engine::log
