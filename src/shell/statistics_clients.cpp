/*
 * Turns game events into JSON lines, which one writer thread appends to a size-capped local file;
 * the primary client's lines are also posted over HTTP when an endpoint is configured. Both
 * analytics clients feed the same process-wide log. Callers only queue text under the log's mutex,
 * while the writer takes lines out one by one and touches the disk with the mutex released. The
 * primary client emits nothing until Init, and user properties set before that wait in memory for
 * it. The social client keeps a few flags and answers its callbacks on the spot.
 */
#include "shell/statistics_clients.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>

#include "engine/app.h"
#include "engine/http.h"
#include "engine/log.h"
#include "engine/storage.h"
#include "shell/product_settings.h"

namespace kivro {

namespace {

std::unique_ptr<LocalEventLog>& InstalledLog() {
  static std::unique_ptr<LocalEventLog> log;
  return log;
}

std::string UtcNow() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

}  // namespace

// The thread enters Run during construction, so writer_ must stay the last member declared: the
// mutex, the queue and the flags that Run uses have to exist first.
LocalEventLog::LocalEventLog(std::filesystem::path file, size_t capBytes)
    : file_(std::move(file)), cap_(capBytes), writer_([this] { Run(); }) {}

LocalEventLog::~LocalEventLog() {
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex, so the writer cannot miss it between testing its condition and going to
    // sleep.
    quit_ = true;
  }
  wake_.notify_all();
  writer_.join();
}

void LocalEventLog::Append(const nlohmann::json& line) {
  std::string text = line.dump() + "\n";
  {
    std::lock_guard lock(mutex_);
    // The line being written has already left the queue and does not count: with 256 waiting, the
    // next one pushes out the first.
    if (waiting_.size() >= MostWaiting) waiting_.pop_front();
    waiting_.push_back(std::move(text));
  }
  wake_.notify_all();
}

void LocalEventLog::Flush() {
  std::unique_lock lock(mutex_);
  // An empty queue is not enough, because Run takes a line out before writing it.
  idle_.wait(lock, [this] { return waiting_.empty() && !writing_; });
}

void LocalEventLog::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return quit_ || !waiting_.empty(); });
    if (waiting_.empty()) return;  // quitting, and everything is written
    std::string text = std::move(waiting_.front());
    waiting_.pop_front();
    // Raised under the same lock as the pop, or Flush could see an empty queue while this line is
    // still on its way to the disk.
    writing_ = true;
    lock.unlock();
    Write(text);
    lock.lock();
    writing_ = false;
    if (waiting_.empty()) idle_.notify_all();
  }
}

void LocalEventLog::Write(const std::string& text) {
  const auto fail = [this](const std::string& why) {
    if (!failing_) engine::log::Debug("statistics file {}: {}; events are not kept", file_.string(), why);
    failing_ = true;
  };
  std::error_code ec;
  if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
  // Without blocking: a pipe in the file's place, with or without a reader, must not hold us.
  int fd = ::open(file_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) return fail(std::strerror(errno));
  struct stat info{};
  // Asked of the open descriptor rather than the path, so the answer is about the very file that
  // would be written.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return fail("not a plain file");
  }
  // With a cap of 262144 and 262000 bytes in the file, a line of 144 bytes still fits and one of
  // 145 starts a new file. An empty file is not moved aside, so even a line longer than the cap
  // gets written.
  if (static_cast<size_t>(info.st_size) + text.size() > cap_ && info.st_size > 0) {
    ::close(fd);
    std::filesystem::path older = file_;
    older += ".1";
    std::filesystem::rename(file_, older, ec);
    fd = ::open(file_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) return fail(std::strerror(errno));
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
      ::close(fd);
      return fail("not a plain file");
    }
  }
  const off_t before = info.st_size;
  // A line cut short by an earlier fault is ended first, so that this one stays a line of its own.
  std::string out;
  char last = '\n';
  if (before > 0 && ::pread(fd, &last, 1, before - 1) == 1 && last != '\n') out = "\n";
  out += text;
  size_t done = 0;
  // One write may take only a part: after 50 of 80 bytes, the next call starts at byte 50 with 30
  // left.
  while (done < out.size()) {
    const ssize_t n = ::write(fd, out.data() + done, out.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const std::string why = n < 0 ? std::strerror(errno) : "nothing written";
      // Half a line would be glued to the next one: take back what went in.
      if (done > 0 && ::ftruncate(fd, before) != 0)
        engine::log::Debug("statistics file {} keeps a cut line", file_.string());
      ::close(fd);
      return fail(why);
    }
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  if (failing_) engine::log::Debug("statistics file {} is written again", file_.string());
  failing_ = false;
}

LocalEventLog& LocalEventLog::Current() {
  auto& log = InstalledLog();
  if (!log) {
    const auto& configured = ProductSettings::Current().statisticsFile;
    // Beside the settings, never in whatever folder the program was started from.
    std::filesystem::path file = configured.empty() ? engine::Prefs::DefaultFile().parent_path() / "statistics.jsonl"
                                                    : std::filesystem::path(configured);
    log = std::make_unique<LocalEventLog>(std::move(file));
  }
  return *log;
}

// The log being replaced is destroyed here, which writes its waiting lines and joins its thread,
// so this call can wait for the disk and references obtained from Current go stale. After a null,
// the next Current builds a log from the settings.
void LocalEventLog::Use(std::unique_ptr<LocalEventLog> log) { InstalledLog() = std::move(log); }

void EventAnalyticsClient::Init(const std::string& apiKey) {
  key_ = apiKey;
  // Must come before the Emit calls, which drop everything while this is false. The session start
  // is reported only if tracking was switched on before Init.
  started_ = true;
  if (sessions_) Emit({{"event", "session_start"}});
  if (!pendingSet_.empty() || !pendingOnce_.empty()) {
    nlohmann::json identify = {{"event", "$identify"}};
    if (!pendingSet_.empty()) identify["set"] = pendingSet_;
    if (!pendingOnce_.empty()) identify["set_once"] = pendingOnce_;
    Emit(std::move(identify));
    // Emptied so that an Init after a Stop does not send the same properties again.
    pendingSet_ = nlohmann::json::object();
    pendingOnce_ = nlohmann::json::object();
  }
}

void EventAnalyticsClient::TrackSessionEvents(bool on) { sessions_ = on; }

void EventAnalyticsClient::SetUserProperty(const std::string& name, const nlohmann::json& value) {
  if (!started_) {
    pendingSet_[name] = value;
    return;
  }
  Emit({{"event", "$identify"}, {"set", {{name, value}}}});
}

void EventAnalyticsClient::SetOnceUserProperty(const std::string& name, const nlohmann::json& value) {
  // The device remembers what it set once, so a later start never changes it.
  const std::string key = "KivroStatisticsOnce_" + name;
  // Only the name is remembered, so a later call with a different value is ignored too.
  if (engine::Prefs::HasKey(key)) return;
  engine::Prefs::SetInt(key, 1);
  if (!started_) {
    pendingOnce_[name] = value;
    return;
  }
  Emit({{"event", "$identify"}, {"set_once", {{name, value}}}});
}

void EventAnalyticsClient::LogEvent(const std::string& name, const Properties& properties) {
  nlohmann::json props = nlohmann::json::object();
  // A name given twice keeps its last value, and the JSON object sorts its keys, so the given
  // order does not reach the line.
  for (const auto& [key, value] : properties) props[key] = value;
  Emit({{"event", name}, {"properties", props}});
}

void EventAnalyticsClient::Stop() {
  if (started_ && sessions_) Emit({{"event", "session_end"}});
  started_ = false;
}

void EventAnalyticsClient::Emit(nlohmann::json line) {
  if (!started_) return;
  line["service"] = "primary";
  line["time"] = UtcNow();
  if (logging_) engine::log::Debug("statistics: {}", line.dump());
  LocalEventLog::Current().Append(line);
  const auto& endpoint = ProductSettings::Current().statisticsEndpoint;
  if (endpoint.empty()) return;
  if (auto* poster = engine::HttpPoster::Current()) {
    std::vector<std::string> headers;
    if (!key_.empty()) headers.push_back("Authorization: Bearer " + key_);
    poster->Post(endpoint, line.dump(), "application/json", headers);
  }
}

EventAnalyticsClient& EventAnalyticsClient::Instance() {
  static EventAnalyticsClient client;
  return client;
}

MobileAnalyticsClient::~MobileAnalyticsClient() { WaitForCheck(); }

void MobileAnalyticsClient::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
  // Assigning over a thread that is still joinable would end the program, so an earlier check is
  // joined first. The callback must not call this method or WaitForCheck, since the worker would
  // then join itself.
  WaitForCheck();
  // Everything the client needs is part of the program, so the check always succeeds; it still
  // answers from a worker thread, as a real dependency check would.
  check_ = std::thread([done = std::move(done)] {
    if (done) done(DependencyStatus::Available);
  });
}

void MobileAnalyticsClient::WaitForCheck() {
  if (check_.joinable()) check_.join();
}

std::shared_ptr<MobileAnalyticsClient::App> MobileAnalyticsClient::DefaultInstance() { return app_; }

void MobileAnalyticsClient::LogEvent(const std::string& name, const std::vector<Parameter>& parameters) {
  if (!collecting_) return;
  nlohmann::json params = nlohmann::json::object();
  for (const auto& p : parameters) std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
  LocalEventLog::Current().Append(
      {{"service", "secondary"}, {"time", UtcNow()}, {"event", name}, {"parameters", params}});
}

MobileAnalyticsClient& MobileAnalyticsClient::Instance() {
  static MobileAnalyticsClient client;
  return client;
}

void SocialClient::Init(std::function<void()> initCallback, std::function<void(bool)> onCovered) {
  // Set first, so that the callback already sees the client as initialised.
  initialized_ = true;
  if (initCallback) initCallback();
}

SocialClient& SocialClient::Instance() {
  static SocialClient client;
  return client;
}

}  // namespace kivro
