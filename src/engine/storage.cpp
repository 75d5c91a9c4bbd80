#include "engine/storage.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <variant>

#include "engine/app.h"
#include "engine/log.h"

namespace engine {
namespace {

using Value = std::variant<int, float, std::string>;

struct Store {
  bool opened = false;
  std::filesystem::path file;
  std::map<std::string, Value> values;
  bool dirty = false;
  bool warned = false;  // one warning for an unwritable folder, then quiet
};

Store& S() {
  static Store store;
  return store;
}

Store& Opened() {
  Store& s = S();
  if (!s.opened) Prefs::Open(Prefs::DefaultFile());
  return s;
}

/// The first name beside `file` that no file has yet: "x.json.damaged", "x.json.damaged-2", ...
std::filesystem::path SetAsideName(const std::filesystem::path& file) {
  std::filesystem::path candidate = file;
  candidate += ".damaged";
  for (int n = 2; n < 100 && std::filesystem::exists(candidate); ++n) {
    candidate = file;
    candidate += ".damaged-" + std::to_string(n);
  }
  return candidate;
}

void SetAside(const std::filesystem::path& file, const std::string& why) {
  const auto target = SetAsideName(file);
  std::error_code ec;
  std::filesystem::rename(file, target, ec);
  if (ec) {
    log::Warn("settings file {} is damaged ({}) and could not be set aside: {}", file.string(), why, ec.message());
  } else {
    log::Warn("settings file {} is damaged ({}); kept as {}, defaults used", file.string(), why, target.string());
  }
}

std::map<std::string, Value> Parse(const std::string& text, std::string& why) {
  std::map<std::string, Value> out;
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    why = "not JSON";
    return out;
  }
  if (!doc.is_object()) {
    why = "not an object";
    return out;
  }
  for (const auto& [key, v] : doc.items()) {
    if (v.is_number_integer() || v.is_number_unsigned()) {
      const auto n = v.get<int64_t>();
      if (n >= INT32_MIN && n <= INT32_MAX) out[key] = static_cast<int>(n);
    } else if (v.is_number_float()) {
      out[key] = v.get<float>();
    } else if (v.is_string()) {
      out[key] = v.get<std::string>();
    }
    // Anything else was not written by us: leave it out.
  }
  return out;
}

std::string Serialise(const std::map<std::string, Value>& values) {
  nlohmann::json doc = nlohmann::json::object();
  for (const auto& [key, v] : values) {
    std::visit(
        [&](const auto& x) {
          using T = std::decay_t<decltype(x)>;
          if constexpr (std::is_same_v<T, float>) {
            if (!std::isfinite(x)) return;  // JSON has no infinities; such a value is not kept
          }
          doc[key] = x;
        },
        v);
  }
  return doc.dump(2) + "\n";
}

/// A file descriptor closed on every path out.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() { Close(); }
  int get() const { return fd_; }
  bool Close() {
    if (fd_ < 0) return true;
    const int rc = ::close(fd_);
    fd_ = -1;
    return rc == 0;
  }

 private:
  int fd_;
};

/// Writes `text` to `file` so that a kill at any moment leaves either the old or the new file:
/// a temporary file beside it is written and flushed to disk, then renamed over it.
bool ReplaceAtomically(const std::filesystem::path& file, const std::string& text, std::string& why) {
  std::error_code ec;
  const auto folder = file.parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  if (ec) {
    why = "cannot create " + folder.string() + ": " + ec.message();
    return false;
  }
  std::filesystem::path temp = file;
  temp += ".tmp";
  Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (fd.get() < 0) {
    why = "cannot write " + temp.string() + ": " + std::strerror(errno);
    return false;
  }
  const char* p = text.data();
  size_t left = text.size();
  while (left > 0) {
    const ssize_t n = ::write(fd.get(), p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      why = "cannot write " + temp.string() + ": " + std::strerror(errno);
      std::filesystem::remove(temp, ec);
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  if (::fsync(fd.get()) != 0 || !fd.Close()) {
    why = "cannot flush " + temp.string() + ": " + std::strerror(errno);
    std::filesystem::remove(temp, ec);
    return false;
  }
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    why = "cannot replace " + file.string() + ": " + ec.message();
    std::filesystem::remove(temp, ec);
    return false;
  }
  // The rename itself reaches the disk with the folder's entry.
  Fd dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
  return true;
}

template <class T>
T GetAs(const std::string& key, T fallback) {
  const Store& s = Opened();
  auto it = s.values.find(key);
  if (it == s.values.end()) return fallback;
  if (const T* v = std::get_if<T>(&it->second)) return *v;
  return fallback;
}

void Put(const std::string& key, Value value) {
  Store& s = Opened();
  auto it = s.values.find(key);
  if (it != s.values.end() && it->second == value) return;
  s.values[key] = std::move(value);
  s.dirty = true;
}

}  // namespace

std::filesystem::path Prefs::DefaultFile() {
  if (Application::persistentDataPath.empty()) Application::persistentDataPath = Application::DefaultDataPath();
  return std::filesystem::path(Application::persistentDataPath) / "settings.json";
}

const std::filesystem::path& Prefs::File() { return Opened().file; }

void Prefs::Open(const std::filesystem::path& file) {
  Store& s = S();
  s = Store{};
  s.opened = true;
  s.file = file;
  if (file.empty()) return;
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return;
  std::ifstream in(file, std::ios::binary);
  if (!std::filesystem::is_regular_file(file, ec) || !in) {
    log::Warn("cannot read settings file {}; defaults used", file.string());
    return;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  std::string why;
  s.values = Parse(text, why);
  if (!why.empty()) SetAside(file, why);
  log::Debug("settings: {} keys from {}", s.values.size(), file.string());
}

int Prefs::GetInt(const std::string& key, int fallback) { return GetAs<int>(key, fallback); }
float Prefs::GetFloat(const std::string& key, float fallback) { return GetAs<float>(key, fallback); }
std::string Prefs::GetString(const std::string& key, const std::string& fallback) {
  return GetAs<std::string>(key, fallback);
}
void Prefs::SetInt(const std::string& key, int value) { Put(key, value); }
void Prefs::SetFloat(const std::string& key, float value) { Put(key, value); }
void Prefs::SetString(const std::string& key, const std::string& value) { Put(key, value); }
bool Prefs::HasKey(const std::string& key) { return Opened().values.contains(key); }

void Prefs::DeleteKey(const std::string& key) {
  Store& s = Opened();
  if (s.values.erase(key) > 0) s.dirty = true;
}

void Prefs::DeleteAll() {
  Store& s = Opened();
  if (s.values.empty()) return;
  s.values.clear();
  s.dirty = true;
}

bool Prefs::dirty() { return S().opened && S().dirty; }

void Prefs::Save() {
  Store& s = S();
  if (!s.opened || !s.dirty) return;
  s.dirty = false;
  if (s.file.empty()) return;
  std::string why;
  if (ReplaceAtomically(s.file, Serialise(s.values), why)) return;
  // The values stay in memory; the next change tries again, quietly.
  if (!s.warned) log::Warn("settings are not saved: {}", why);
  s.warned = true;
}

PrefsSystem::~PrefsSystem() { Prefs::Save(); }

void PrefsSystem::AfterFrame(World&) { Prefs::Save(); }

}  // namespace engine
