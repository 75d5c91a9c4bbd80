/*
 * Submits one mail per Send() call and blocks the calling thread until the exchange is over.
 * MailPayload() builds the text, a Reader holds it, and curl pulls it through the Read callback
 * while the loop in Send() drives the transfer. An empty result means success, any other is the
 * reason for giving up. Abandon() meets Send() only in an atomic flag, so it may come from another
 * thread; the flag is never cleared, so a sender once abandoned refuses later mails too.
 */
#include "platform/smtp_mail.h"

#include <curl/curl.h>
#include <sys/socket.h>

#include <algorithm>
#include <ctime>
#include <memory>

#include "platform/http_poster.h"

namespace platform {
namespace {

/// How long one step of a send may wait for the network before it looks whether to give up.
constexpr int kStepMilliseconds = 50;

// These free the handles on each early return of Send(). The multi handle is declared after the
// easy one there and so is cleaned up first, which is why Send() detaches the easy handle before
// it leaves.
struct CurlDeleter {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct MultiDeleter {
  void operator()(CURLM* m) const { curl_multi_cleanup(m); }
};
struct ListDeleter {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

/// The upload's source: the payload, handed out in pieces as curl asks for them.
struct Reader {
  std::string data;
  // Never passes data.size(), so the subtraction in Read() cannot wrap below zero.
  size_t at = 0;
};

// A return of 0 tells curl that the upload is complete; that happens once `at` has reached the
// end.
size_t Read(char* buffer, size_t size, size_t count, void* user) {
  auto* reader = static_cast<Reader*>(user);
  const size_t n = std::min(size * count, reader->data.size() - reader->at);
  std::copy_n(reader->data.data() + reader->at, n, buffer);
  reader->at += n;
  return n;
}

/// Remembers the connection's socket, so that an abandoned send can close it.
int KeepSocket(void* user, curl_socket_t socket, curlsocktype) {
  *static_cast<curl_socket_t*>(user) = socket;
  return CURL_SOCKOPT_OK;
}

/// Lines end in CRLF, whatever they ended in before.
std::string CrLf(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // A CR takes a following LF with it, so that a correct line end is not doubled: "a\r\nb\rc\n"
    // becomes "a\r\nb\r\nc\r\n".
    if (c == '\r') {
      out += "\r\n";
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else if (c == '\n') {
      out += "\r\n";
    } else {
      out += c;
    }
  }
  return out;
}

std::string Now() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  // UTC, to match the literal +0000 below; a local time would be labelled with the wrong zone.
  gmtime_r(&t, &tm);
  char text[64];
  std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S +0000", &tm);
  return text;
}

}  // namespace

std::string MailPayload(const engine::MailMessage& message, const std::string& date) {
  std::string out = "Date: " + date + "\r\n";
  out += "From: <" + message.from + ">\r\n";
  out += "Reply-To: <" + message.from + ">\r\n";
  out += "To: <" + message.to + ">\r\n";
  out += "Subject: " + message.subject + "\r\n";
  out += "MIME-Version: 1.0\r\nContent-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: 8bit\r\n\r\n";
  out += CrLf(message.body);
  // A body "Hi" becomes "Hi\r\n"; an empty one adds nothing, since the blank line after the
  // headers already ends in CRLF.
  if (out.size() < 2 || out.compare(out.size() - 2, 2, "\r\n") != 0) out += "\r\n";
  return out;
}

CurlMailSender::CurlMailSender() { StartCurl(); }

std::string CurlMailSender::Send(const engine::MailAccount& account, const engine::MailMessage& message) {
  if (abandoned_) return "the program is ending";
  if (account.host.empty()) return "no mail server is configured";
  std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
  std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
  if (!curl || !multi) return "the mail client could not start";
  CURL* c = curl.get();
  const std::string url = "smtp://" + account.host + ":" + std::to_string(account.port);
  const std::string from = "<" + message.from + ">";
  // Curl copies the option strings but keeps only pointers to this list, the reader, the error
  // buffer and the socket variable, so they must outlive the transfer.
  std::unique_ptr<curl_slist, ListDeleter> recipients(curl_slist_append(nullptr, ("<" + message.to + ">").c_str()));
  Reader reader{MailPayload(message, Now())};
  char error[CURL_ERROR_SIZE] = {};
  const long timeout = static_cast<long>(account.timeout.count());
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp");
  curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));  // STARTTLS or nothing
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!account.caFile.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, account.caFile.c_str());
  curl_easy_setopt(c, CURLOPT_USERNAME, account.user.c_str());
  curl_easy_setopt(c, CURLOPT_PASSWORD, account.password.c_str());
  curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.c_str());
  curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());
  curl_easy_setopt(c, CURLOPT_READFUNCTION, Read);
  curl_easy_setopt(c, CURLOPT_READDATA, &reader);
  curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
  // The second limit covers the whole exchange, connecting included, so the two do not add up.
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, timeout);
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, timeout);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
  // Stays -1 until curl has made a socket; an abandon during the name lookup then has nothing to
  // shut down.
  curl_socket_t socket = -1;
  curl_easy_setopt(c, CURLOPT_SOCKOPTFUNCTION, KeepSocket);
  curl_easy_setopt(c, CURLOPT_SOCKOPTDATA, &socket);
  // Driven step by step, so that Abandon() ends the exchange within one step.
  curl_multi_add_handle(multi.get(), c);
  int running = 1;
  while (running > 0) {
    if (curl_multi_perform(multi.get(), &running) != CURLM_OK) break;
    if (running == 0) break;
    if (abandoned_) {
      // Curl would say goodbye to the server and wait for its answer: a closed line answers at once.
      if (socket >= 0) ::shutdown(socket, SHUT_RDWR);
      curl_multi_remove_handle(multi.get(), c);
      return "the program is ending";
    }
    // Abandon() does not wake this wait, so the flag is noticed when the step runs out or the
    // network stirs.
    curl_multi_poll(multi.get(), nullptr, 0, kStepMilliseconds, nullptr);
  }
  // Remains the result when the loop broke on a multi error and no finished transfer is reported.
  CURLcode result = CURLE_FAILED_INIT;
  int left = 0;
  while (const CURLMsg* done = curl_multi_info_read(multi.get(), &left))
    if (done->msg == CURLMSG_DONE && done->easy_handle == c) result = done->data.result;
  curl_multi_remove_handle(multi.get(), c);
  if (result == CURLE_OK) return {};
  return error[0] != '\0' ? std::string(error) : std::string(curl_easy_strerror(result));
}

}  // namespace platform
