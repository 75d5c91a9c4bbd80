#include "engine/app.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string_view>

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

std::optional<std::string> Application::OpenableUrl(const std::string& url) {
  std::string lower(url.substr(0, 8));
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  size_t scheme = 0;
  for (const char* s : {"https://", "http://", "mailto:"})
    if (lower.starts_with(s)) scheme = std::char_traits<char>::length(s);
  if (scheme == 0 || url.size() <= scheme) return std::nullopt;
  std::string out;
  out.reserve(url.size());
  for (const unsigned char c : url) {
    if (c < 0x20 || c == 0x7f) return std::nullopt;
    // What RFC 3986 allows in an address passes as it stands (a '%' is taken as already encoded).
    const bool plain = std::isalnum(c) != 0 ||
                       std::string_view("-._~:/?#[]@!$&'()*+,;=%").find(static_cast<char>(c)) != std::string_view::npos;
    if (plain) {
      out += static_cast<char>(c);
    } else {
      constexpr char kHex[] = "0123456789ABCDEF";
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace engine
