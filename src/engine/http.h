// The network port for statistics: posts a body to an address in the background. The platform
// implements it over its HTTP library; without one installed nothing is sent.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class HttpPoster {
 public:
  virtual ~HttpPoster() = default;
  /// Queues a POST and returns at once; never blocks the caller on the network. `headers` are
  /// "Name: value" lines. A full queue drops the body. Failures are logged at debug level only.
  virtual void Post(const std::string& url, const std::string& body, const std::string& contentType,
                    const std::vector<std::string>& headers) = 0;
  /// Bodies not yet sent (queued or in flight).
  virtual size_t pending() const = 0;

  /// The installed poster, or nullptr.
  static HttpPoster* Current() { return Slot().get(); }
  /// Replaces the poster; the old one stops its transfers and is gone when this returns.
  static void Install(std::unique_ptr<HttpPoster> poster) { Slot() = std::move(poster); }

 private:
  static std::unique_ptr<HttpPoster>& Slot() {
    static std::unique_ptr<HttpPoster> poster;
    return poster;
  }
};

}  // namespace engine
