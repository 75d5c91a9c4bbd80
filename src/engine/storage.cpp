#include "engine/storage.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <variant>

#include "engine/app.h"
#include "engine/log.h"

namespace engine {
namespace {

using Value = std::variant<int, float, std::string>;
using Clock = std::chrono::steady_clock;

/// A settings file larger than this was not written by us.
constexpr off_t kLargestFile = off_t{4} << 20;

struct Store {
  bool opened = false;
  std::filesystem::path file;
  std::map<std::string, Value> values;
  bool dirty = false;
  bool warned = false;         // one warning for a failing write until a write succeeds again
  Clock::time_point failedAt;  // the last failed write; the frame-end save waits RetryDelay() after it
  int folderLock = -1;         // the folder's descriptor, locked while this process keeps it
};

Store& S() {
  static Store store;
  return store;
}

Clock::duration& RetryDelay() {
  static Clock::duration delay = std::chrono::seconds(2);
  return delay;
}

Store& Opened() {
  Store& s = S();
  if (!s.opened) {
    try {
      Prefs::Open(Prefs::DefaultFile());
    } catch (const PrefsInUse& e) {
      log::Warn("{}; settings are kept in memory only", e.what());
    }
  }
  return s;
}

/// Gives the folder back to other processes.
void ReleaseFolder(Store& s) {
  if (s.folderLock >= 0) ::close(s.folderLock);
  s.folderLock = -1;
}

/// Locks `folder` for this process, creating it when missing. A folder that cannot be made or
/// opened is not locked: nothing can be written there anyway. Throws PrefsInUse when another
/// process holds the lock. The kernel lets go of it when the process ends, also on a kill.
void ClaimFolder(Store& s, const std::filesystem::path& folder) {
  std::error_code ec;
  const std::filesystem::path where = folder.empty() ? std::filesystem::path(".") : folder;
  std::filesystem::create_directories(where, ec);
  const int fd = ::open(where.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int why = errno;
    ::close(fd);
    if (why == EWOULDBLOCK)
      throw PrefsInUse("Kivro is running already: another copy keeps the data folder " + where.string());
    return;
  }
  s.folderLock = fd;
}

/// Moves `file` to the first free name beside it: "x.json.damaged", "x.json.damaged-2", ...
/// No copy kept before is ever replaced. Returns the new name, or empty with `error` set.
std::filesystem::path MoveToFreeName(const std::filesystem::path& file, std::string& error) {
  for (int n = 1; n < 1000000; ++n) {
    std::filesystem::path candidate = file;
    candidate += n == 1 ? std::string(".damaged") : ".damaged-" + std::to_string(n);
    if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, candidate.c_str(), RENAME_NOREPLACE) == 0) return candidate;
    if (errno == EEXIST) continue;
    if (errno != EINVAL) {
      error = std::strerror(errno);
      return {};
    }
    // A file system that cannot rename without replacing: look first (one process keeps the folder).
    std::error_code ec;
    if (std::filesystem::symlink_status(candidate, ec).type() != std::filesystem::file_type::not_found) continue;
    std::filesystem::rename(file, candidate, ec);
    if (!ec) return candidate;
    error = ec.message();
    return {};
  }
  error = "every name for a copy is taken";
  return {};
}

void SetAside(const std::filesystem::path& file, const std::string& why) {
  std::string error;
  const auto target = MoveToFreeName(file, error);
  if (target.empty()) {
    log::Warn("settings file {} cannot be used ({}) nor set aside: {}; defaults used", file.string(), why, error);
  } else {
    log::Warn("settings file {} cannot be used ({}); kept as {}, defaults used", file.string(), why, target.string());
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
  // A fresh file each time: whatever a killed save left under this name, even a pipe, is gone.
  std::filesystem::remove(temp, ec);
  Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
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
  ReleaseFolder(s);
  s = Store{};
  s.opened = true;
  s.file = file;
  if (file.empty()) return;
  try {
    ClaimFolder(s, file.parent_path());
  } catch (const PrefsInUse&) {
    s.file.clear();  // what this process changes stays in memory
    throw;
  }
  // Without blocking: a pipe in the file's place must not hold the start.
  Fd in(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (in.get() < 0) {
    // A missing file, or a missing folder on its way, is a first start.
    if (errno != ENOENT && errno != ENOTDIR)
      log::Warn("cannot read settings file {}: {}; defaults used", file.string(), std::strerror(errno));
    return;
  }
  struct stat info{};
  if (::fstat(in.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    in.Close();
    SetAside(file, "not a plain file");
    return;
  }
  if (info.st_size > kLargestFile) {
    in.Close();
    SetAside(file, "too large");
    return;
  }
  std::string text;
  char buffer[16384];
  for (;;) {
    const ssize_t n = ::read(in.get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      log::Warn("cannot read settings file {}: {}; defaults used", file.string(), std::strerror(errno));
      return;
    }
    if (n == 0) break;
    text.append(buffer, static_cast<size_t>(n));
    if (static_cast<off_t>(text.size()) > kLargestFile) break;
  }
  in.Close();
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
int Prefs::CountUp(const std::string& key) {
  const int now = GetInt(key, 0);
  const int next = now == std::numeric_limits<int>::max() ? now : now + 1;
  SetInt(key, next);
  return next;
}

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

void Prefs::SetRetryDelay(double seconds) {
  RetryDelay() = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

bool Prefs::Save() {
  Store& s = S();
  if (!s.opened || !s.dirty) return true;
  if (s.file.empty()) {
    s.dirty = false;
    return true;
  }
  std::string why;
  if (ReplaceAtomically(s.file, Serialise(s.values), why)) {
    s.dirty = false;
    if (s.warned) log::Debug("settings are saved again in {}", s.file.string());
    s.warned = false;
    return true;
  }
  // The changes stay pending: the next save, at the latest the one at exit, tries again.
  s.failedAt = Clock::now();
  if (!s.warned) log::Warn("settings are not saved yet: {}", why);
  s.warned = true;
  return false;
}

PrefsSystem::~PrefsSystem() { Prefs::Save(); }

void PrefsSystem::AfterFrame(World&) {
  if (!Prefs::dirty()) return;
  const Store& s = S();
  if (!s.warned || Clock::now() >= s.failedAt + RetryDelay()) Prefs::Save();
}

}  // namespace engine
