#include "shell/statistics_clients.h"

#include <chrono>
#include <ctime>
#include <fstream>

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

LocalEventLog::LocalEventLog(std::filesystem::path file, size_t capBytes) : file_(std::move(file)), cap_(capBytes) {}

void LocalEventLog::Append(const nlohmann::json& line) {
  const std::string text = line.dump() + "\n";
  std::lock_guard lock(mutex_);
  std::error_code ec;
  if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
  const auto size = std::filesystem::file_size(file_, ec);
  if (!ec && size + text.size() > cap_) {
    std::filesystem::path older = file_;
    older += ".1";
    std::filesystem::rename(file_, older, ec);
  }
  std::ofstream out(file_, std::ios::app | std::ios::binary);
  out << text;
  if (!out) engine::log::Debug("statistics file {} is not writable", file_.string());
}

LocalEventLog& LocalEventLog::Current() {
  auto& log = InstalledLog();
  if (!log) {
    const auto& configured = ProductSettings::Current().statisticsFile;
    std::filesystem::path file =
        configured.empty() ? std::filesystem::path(engine::Application::persistentDataPath) / "statistics.jsonl"
                           : std::filesystem::path(configured);
    log = std::make_unique<LocalEventLog>(std::move(file));
  }
  return *log;
}

void LocalEventLog::Use(std::unique_ptr<LocalEventLog> log) { InstalledLog() = std::move(log); }

void EventAnalyticsClient::Init(const std::string& apiKey) {
  key_ = apiKey;
  started_ = true;
  if (sessions_) Emit({{"event", "session_start"}});
  if (!pendingSet_.empty() || !pendingOnce_.empty()) {
    nlohmann::json identify = {{"event", "$identify"}};
    if (!pendingSet_.empty()) identify["set"] = pendingSet_;
    if (!pendingOnce_.empty()) identify["set_once"] = pendingOnce_;
    Emit(std::move(identify));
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
  initialized_ = true;
  if (initCallback) initCallback();
}

SocialClient& SocialClient::Instance() {
  static SocialClient client;
  return client;
}

}  // namespace kivro
