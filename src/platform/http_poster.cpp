/*
 * Posts request bodies from a single worker thread, so that a caller does no more than check the
 * address and queue a copy. Run takes one request at a time and hands it to Send outside the lock;
 * a failed post is counted, not retried. The mutex guards the queue and the busy flag, while the
 * stop flag is atomic because a running transfer polls it through Abort.
 */
#include "platform/http_poster.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

#include "engine/log.h"

namespace platform {

namespace {

struct CurlFree {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
  void operator()(CURLU* u) const { curl_url_cleanup(u); }
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
  void operator()(char* s) const { curl_free(s); }
};
template <class T>
using CurlPtr = std::unique_ptr<T, CurlFree>;

// Claims the whole answer as consumed: a smaller count would make curl fail the transfer, and with
// no callback curl would print the answer to stdout.
size_t Discard(char*, size_t size, size_t count, void*) { return size * count; }

// A nonzero return makes curl end the transfer, which is how the destructor cuts one short.
int Abort(void* stopping, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<std::atomic<bool>*>(stopping)->load() ? 1 : 0;
}

std::string Part(CURLU* url, CURLUPart part) {
  char* raw = nullptr;
  if (curl_url_get(url, part, &raw, 0) != CURLUE_OK) return {};
  CurlPtr<char> owned(raw);
  return raw;
}

}  // namespace

void StartCurl() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CurlHttpPoster::CurlHttpPoster() {
  StartCurl();
  worker_ = std::thread([this] { Run(); });
}

CurlHttpPoster::~CurlHttpPoster() {
  {
    std::lock_guard lock(mutex_);
    // Set under the lock, so that the worker cannot check its condition, miss the wake and then
    // sleep for good.
    stopping_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  worker_.join();
}

bool CurlHttpPoster::Allowed(const std::string& address) {
  CurlPtr<CURLU> url(curl_url());
  if (!url || curl_url_set(url.get(), CURLUPART_URL, address.c_str(), 0) != CURLUE_OK) return false;
  const std::string scheme = Part(url.get(), CURLUPART_SCHEME);
  const std::string host = Part(url.get(), CURLUPART_HOST);
  if (scheme == "https") return !host.empty();
  return scheme == "http" && (host == "127.0.0.1" || host == "localhost" || host == "[::1]");
}

void CurlHttpPoster::Post(const std::string& url, const std::string& body, const std::string& contentType,
                          const std::vector<std::string>& headers) {
  if (!Allowed(url)) {
    engine::log::Debug("statistics: refused to post to a non-https address");
    return;
  }
  {
    std::lock_guard lock(mutex_);
    // A full queue drops the new body and keeps the older ones.
    if (stopping_ || queue_.size() >= QueueLimit) return;
    queue_.push_back({url, body, contentType, headers});
  }
  wake_.notify_one();
}

size_t CurlHttpPoster::pending() const {
  std::lock_guard lock(mutex_);
  return queue_.size() + (busy_ ? 1 : 0);
}

void CurlHttpPoster::Run() {
  for (;;) {
    Request request;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      request = std::move(queue_.front());
      queue_.pop_front();
      // Set in the same locked step as the pop, so pending() never misses the request in hand.
      busy_ = true;
    }
    const bool ok = Send(request);
    (ok ? delivered_ : failed_)++;
    // The result is counted before busy_ clears, so whoever sees pending() reach 0 finds the last
    // transfer counted.
    std::lock_guard lock(mutex_);
    busy_ = false;
  }
}

bool CurlHttpPoster::Send(const Request& request) {
  CurlPtr<CURL> curl(curl_easy_init());
  if (!curl) return false;
  CurlPtr<curl_slist> headers;
  auto add = [&](const std::string& line) { headers.reset(curl_slist_append(headers.release(), line.c_str())); };
  add("Content-Type: " + request.contentType);
  for (const auto& h : request.headers) add(h);
  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, ConnectSeconds);
  curl_easy_setopt(c, CURLOPT_TIMEOUT, TransferSeconds);
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
  // curl keeps only the pointer to the body, so the request must outlive the perform call.
  curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.body.c_str());
  curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.body.size()));
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Discard);
  // Without this curl never calls Abort.
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, Abort);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &stopping_);
  const CURLcode result = curl_easy_perform(c);
  long status = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  // Redirects are not followed by default, so a 301 counts as a failure; status stays 0 when no
  // answer came.
  if (result != CURLE_OK || status < 200 || status >= 300) {
    // The address is not logged: it may carry an account.
    engine::log::Debug("statistics: post failed: {} (status {})", curl_easy_strerror(result), status);
    return false;
  }
  return true;
}

}  // namespace platform
