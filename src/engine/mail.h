// The mail port: hands one message to an outgoing mail server and waits for the server's answer.
// The platform implements it over its mail library; without one installed nothing is sent.
#pragma once

#include <chrono>
#include <memory>
#include <string>

namespace engine {

struct MailAccount {
  std::string host;
  int port = 587;
  std::string user;
  std::string password;
  std::string caFile;                         // certificates to trust instead of the system's; empty: the system's
  std::chrono::milliseconds timeout{10'000};  // for connecting and for the whole exchange
};

struct MailMessage {
  std::string from;  // the envelope sender and the From header
  std::string to;
  std::string subject;
  std::string body;  // UTF-8 text; lines end with "\n" or "\r\n"
};

class MailSender {
 public:
  virtual ~MailSender() = default;
  /// Sends one message: STARTTLS is required, the server's certificate and name are checked and
  /// the account logs in. Blocks until the server has taken the message or refused it, the
  /// time-out has passed or Abandon() was called. Returns an empty string on success, else what
  /// failed (never the password). Any thread; several sends may run at once.
  virtual std::string Send(const MailAccount& account, const MailMessage& message) = 0;
  /// Ends every send under way within a moment, unsent, and fails every later one: the program
  /// is ending and waits for no server.
  virtual void Abandon() = 0;

  /// The installed sender, or none. A send holds it, so that it outlives a new Install.
  static std::shared_ptr<MailSender> Current() { return Slot(); }
  static void Install(std::shared_ptr<MailSender> sender) { Slot() = std::move(sender); }

 private:
  static std::shared_ptr<MailSender>& Slot() {
    static std::shared_ptr<MailSender> sender;
    return sender;
  }
};

}  // namespace engine
