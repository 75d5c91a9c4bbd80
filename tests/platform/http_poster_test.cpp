// The HTTP port against a server on this machine: bodies arrive in the background, addresses
// other than https (or plain http to this machine) are refused, and a server that never answers
// does not hold up the poster's end.
#include "platform/http_poster.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

/// Accepts one connection on a loopback port, reads one request and answers it (or not).
class LoopbackServer {
 public:
  // The port is left at zero, so the system picks a free one and getsockname reads it back for
  // url(). Listening starts before the thread does, so a client that connects early waits in the
  // backlog until accept.
  explicit LoopbackServer(bool answer) : answer_(answer) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 1);
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~LoopbackServer() {
    ::shutdown(listener_, SHUT_RDWR);
    ::close(listener_);
    // Shutting the listener down wakes an accept that no client ever reached, which lets this join
    // return. After Finish the thread is no longer joinable and the join is skipped.
    if (thread_.joinable()) thread_.join();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/events"; }
  /// Waits for the server to finish with its connection; returns what it read.
  std::string Finish() {
    // Joining orders the thread's writes to request_ before this read, so the string needs no
    // lock. Call it once: a second join would throw.
    thread_.join();
    return request_;
  }
  bool closedByClient() const { return closedByClient_; }

 private:
  void Serve() {
    const int client = ::accept(listener_, nullptr, nullptr);
    if (client < 0) return;
    char buffer[4096];
    // TCP may deliver a request in any number of pieces, so reading goes on until the blank line
    // and the announced body are both in. The order of the test matters, because BodyComplete
    // relies on the blank line having been found.
    while (request_.find("\r\n\r\n") == std::string::npos || !BodyComplete()) {
      const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      request_.append(buffer, static_cast<size_t>(n));
    }
    if (answer_) {
      const std::string reply = "HTTP/1.1 204 No Content\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
      ::send(client, reply.data(), reply.size(), 0);
    } else {
      // Never answers; waits until the client gives up on the connection.
      while (::recv(client, buffer, sizeof buffer, 0) > 0) {
      }
      // Reached when recv returns zero for an orderly close or a negative value for a reset;
      // either counts as the client leaving.
      closedByClient_ = true;
    }
    ::close(client);
  }
  // 16 is the length of the field name with its colon and space, 4 that of the blank line. With
  // the headers ending at offset 120 and a length of 22, the request is complete at 146 bytes.
  // Without the field, no body is expected.
  bool BodyComplete() const {
    const size_t headersEnd = request_.find("\r\n\r\n");
    const size_t field = request_.find("Content-Length: ");
    if (field == std::string::npos) return true;
    const size_t length = std::stoul(request_.substr(field + 16));
    return request_.size() >= headersEnd + 4 + length;
  }

  bool answer_;
  int listener_ = -1;
  int port_ = 0;
  std::string request_;
  std::atomic<bool> closedByClient_{false};
  std::thread thread_;
};

TEST(HttpPosterTest, PostsInTheBackgroundWithItsHeaders) {
  LoopbackServer server(true);
  platform::CurlHttpPoster poster;
  poster.Post(server.url(), R"({"event":"game_start"})", "application/json", {"Authorization: Bearer k"});
  // Returns once the server has replied and closed, so the whole request is there to search.
  const std::string request = server.Finish();
  EXPECT_NE(request.find("POST /events"), std::string::npos);
  EXPECT_NE(request.find("Authorization: Bearer k"), std::string::npos);
  EXPECT_NE(request.find(R"({"event":"game_start"})"), std::string::npos);
  while (poster.pending() > 0) std::this_thread::sleep_for(5ms);
  // The server's thread can end before the poster has dealt with the reply, so the loop above
  // waits for pending to reach zero before the count is read.
  EXPECT_EQ(poster.delivered(), 1u);
}

TEST(HttpPosterTest, OnlyHttpsOrThisMachine) {
  struct Case {
    const char* url;
    bool allowed;
  };
  // Plain http appears with both outcomes, so the host decides there and not the scheme alone. The
  // last case contains an https address but starts with an option, so finding one somewhere in the
  // text is not enough.
  for (const Case c :
       {Case{"https://stats.example.org/e", true}, Case{"http://stats.example.org/e", false},
        Case{"http://127.0.0.1:9/e", true}, Case{"http://localhost/e", true}, Case{"file:///etc/passwd", false},
        Case{"ftp://example.org/", false}, Case{"not a url", false}, Case{"-o /tmp/x https://a.b", false}}) {
    EXPECT_EQ(platform::CurlHttpPoster::Allowed(c.url), c.allowed) << c.url;
  }
}

TEST(HttpPosterTest, ASilentServerDoesNotHoldTheEnd) {
  LoopbackServer server(false);
  auto poster = std::make_unique<platform::CurlHttpPoster>();
  const auto posted = std::chrono::steady_clock::now();
  poster->Post(server.url(), "{}", "application/json", {});
  EXPECT_LT(std::chrono::steady_clock::now() - posted, 1s) << "posting never waits for the network";
  while (poster->pending() == 0) std::this_thread::sleep_for(1ms);
  std::this_thread::sleep_for(50ms);  // the transfer is under way
  const auto ending = std::chrono::steady_clock::now();
  // Destroying the poster has to cut the running transfer short. Waiting for its time limit would
  // take about TransferSeconds, twice what the check below allows.
  poster.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - ending,
            std::chrono::seconds(platform::CurlHttpPoster::TransferSeconds / 2))
      << "the transfer is abandoned, not waited out";
  // The flag is set on the server's thread after its recv returns, so join that thread before
  // reading it.
  server.Finish();
  EXPECT_TRUE(server.closedByClient());
}

}  // namespace
