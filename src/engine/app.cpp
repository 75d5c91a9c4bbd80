/*
 * Holds application-wide settings and hooks as static members whose defaults can be called before
 * anything replaces them: quit and vibrate do nothing, openUrl logs and returns false. Two helpers
 * stand apart from that state: one derives a data folder from the environment, the other vets an
 * address by its text alone.
 */
#include "engine/app.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "engine/log.h"

namespace engine {

std::string Application::identifier = "org.kivro.rezirarur";
std::string Application::productName = "Kivro";
Platform Application::platform = Platform::Desktop;
bool Application::fullScreen = false;
int Application::targetFrameRate = 30;
std::function<void()> Application::quit = [] {};
std::function<bool(const std::string&)> Application::openUrl = [](const std::string& url) {
  log::Debug("no URL opener: {}", url);
  return false;
};
std::function<void(int)> Application::vibrate = [](int) {};
std::string Application::persistentDataPath;

std::string Application::DefaultDataPath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/kivro";  // relative values are ignored
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return std::string(home) + "/.local/share/kivro";
  return "kivro-data";
}

bool Application::IsOpenableUrl(const std::string& url) {
  std::string lower(url.substr(0, 8));
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  const bool web = lower.starts_with("http://") || lower.starts_with("https://");
  const bool mail = lower.starts_with("mailto:");
  if (!web && !mail) return false;
  const size_t rest = mail ? 7 : lower.starts_with("https://") ? 8 : 7;
  if (url.size() <= rest) return false;
  return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; });
}

}  // namespace engine
