// The statistics clients, our own and small. By default nothing leaves the device: every event
// goes to a size-capped local JSON-lines file. With an endpoint in the product settings the
// primary client also posts each event through the engine's HTTP port, which never waits on the
// network on the main thread. The social client is a local stand-in that sends nothing.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

namespace kivro {

/// Event properties in the order they were given.
using Properties = std::vector<std::pair<std::string, nlohmann::json>>;

/// Appends JSON lines to a file, on a thread of its own, so that a slow or full disk never holds
/// a frame; when the file would pass `capBytes` it becomes `<file>.1` (replacing an older one)
/// and a new file starts, so at most twice the cap is kept. A line is written whole or not at
/// all: a write that runs out of room is taken back. Something other than a plain file in the
/// file's place is left alone and nothing is kept.
class LocalEventLog {
 public:
  static constexpr size_t DefaultCap = size_t{256} * 1024;
  /// Lines that may wait for the disk; past that the oldest waiting one is dropped.
  static constexpr size_t MostWaiting = 256;
  explicit LocalEventLog(std::filesystem::path file, size_t capBytes = DefaultCap);
  /// Writes what still waits, then stops the thread.
  ~LocalEventLog();
  LocalEventLog(const LocalEventLog&) = delete;
  LocalEventLog& operator=(const LocalEventLog&) = delete;
  /// Queues one line; never waits for the disk.
  void Append(const nlohmann::json& line);
  /// Waits until every line appended so far has been written or given up.
  void Flush();
  const std::filesystem::path& file() const { return file_; }

  /// The log of this run: ProductSettings' file, else statistics.jsonl in the data folder.
  static LocalEventLog& Current();
  static void Use(std::unique_ptr<LocalEventLog> log);

 private:
  void Run();
  void Write(const std::string& text);
  std::filesystem::path file_;
  size_t cap_;
  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<std::string> waiting_;
  bool writing_ = false;
  bool quit_ = false;
  bool failing_ = false;  // the last write failed: said once, until one succeeds (writer thread only)
  std::thread writer_;
};

/// The event-analytics client: user properties, sessions and events with properties.
class EventAnalyticsClient {
 public:
  /// Starts the client; events before the start are dropped. The key goes in a request
  /// header only, never into the file or the log.
  void Init(const std::string& apiKey);
  bool started() const { return started_; }
  void EnableLogging(bool on) { logging_ = on; }
  /// Reports the start of a period of use now and its end when the client stops.
  void TrackSessionEvents(bool on);
  void SetUserProperty(const std::string& name, const nlohmann::json& value);
  /// Sets a user property only the first time it is ever set on this device. Properties set
  /// before the start go out with it.
  void SetOnceUserProperty(const std::string& name, const nlohmann::json& value);
  void LogEvent(const std::string& name, const Properties& properties);
  /// Ends the session, if tracked.
  void Stop();

  static EventAnalyticsClient& Instance();

 private:
  void Emit(nlohmann::json line);
  std::string key_;
  bool started_ = false;
  bool logging_ = false;
  bool sessions_ = false;
  nlohmann::json pendingSet_ = nlohmann::json::object();
  nlohmann::json pendingOnce_ = nlohmann::json::object();
};

/// The mobile-analytics client: an asynchronous dependency check, a collection switch and events
/// with typed parameters (numbers or text).
class MobileAnalyticsClient {
 public:
  enum class DependencyStatus { Available, Unavailable };
  struct App {
    std::string name = "default";
  };
  struct Parameter {
    std::string name;
    std::variant<double, std::string> value;
  };

  ~MobileAnalyticsClient();
  /// Checks on a worker thread and calls `done` there with the result.
  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);
  /// Waits for a running check; for an orderly exit and for tests.
  void WaitForCheck();
  std::shared_ptr<App> DefaultInstance();
  void SetAnalyticsCollectionEnabled(bool on) { collecting_ = on; }
  bool collecting() const { return collecting_; }
  void LogEvent(const std::string& name, const std::vector<Parameter>& parameters);

  static MobileAnalyticsClient& Instance();

 private:
  std::thread check_;
  std::atomic<bool> collecting_{false};
  std::shared_ptr<App> app_ = std::make_shared<App>();
};

/// The social-network client, a stand-in on the device that sends nothing.
class SocialClient {
 public:
  struct AppLinkResult {
    std::string url;
  };
  bool IsInitialized() const { return initialized_; }
  /// Initialises at once and calls `initCallback`; `onCovered` would be told when the client's
  /// own screens cover the game, which this client never does.
  void Init(std::function<void()> initCallback, std::function<void(bool)> onCovered);
  void ActivateApp() { ++activations_; }
  int activations() const { return activations_; }
  void GetAppLink(const std::function<void(const AppLinkResult&)>& callback) { callback({}); }
  void FetchDeferredAppLinkData(const std::function<void(const AppLinkResult&)>& callback) { callback({}); }
  void SetAutoLogAppEventsEnabled(bool on) { autoLog_ = on; }

  static SocialClient& Instance();

 private:
  bool initialized_ = false;
  int activations_ = 0;
  bool autoLog_ = false;
};

}  // namespace kivro
