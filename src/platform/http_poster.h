// The HTTP port over libcurl: one worker thread posts queued bodies, so the game never waits on
// the network. Certificates are checked; plain http is refused except to this machine.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/http.h"

namespace platform {

/// Starts the network library once a process, on the calling thread: before any thread that
/// uses it (the poster's worker, a mail send) runs, as the library asks.
void StartCurl();

class CurlHttpPoster final : public engine::HttpPoster {
 public:
  /// At most this many bodies wait; more are dropped.
  static constexpr size_t QueueLimit = 64;
  /// Seconds a connection may take, and a whole transfer.
  static constexpr long ConnectSeconds = 5;
  static constexpr long TransferSeconds = 10;

  CurlHttpPoster();
  /// Aborts a transfer in flight and drops what waits; returns promptly even when the endpoint
  /// is slow or dead.
  ~CurlHttpPoster() override;
  CurlHttpPoster(const CurlHttpPoster&) = delete;
  CurlHttpPoster& operator=(const CurlHttpPoster&) = delete;

  void Post(const std::string& url, const std::string& body, const std::string& contentType,
            const std::vector<std::string>& headers) override;
  size_t pending() const override;

  /// https anywhere, http only to a loopback address; nothing else.
  static bool Allowed(const std::string& url);
  /// Transfers that ended with a 2xx answer, and that failed; for tests and the debug log.
  size_t delivered() const { return delivered_; }
  size_t failed() const { return failed_; }

 private:
  struct Request {
    std::string url, body, contentType;
    std::vector<std::string> headers;
  };
  void Run();
  bool Send(const Request& request);

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Request> queue_;
  bool busy_ = false;
  std::atomic<bool> stopping_{false};
  std::atomic<size_t> delivered_{0}, failed_{0};
  std::thread worker_;
};

}  // namespace platform
