// The mail port: hands one message to an outgoing mail server and waits for the server's answer.
// The platform implements it over its mail library; without one installed nothing is sent.
#pragma once

#include <memory>
#include <string>

namespace engine {

struct MailAccount {
  std::string host;
  int port = 587;
  std::string user;
  std::string password;
  std::string caFile;       // certificates to trust instead of the system's; empty: the system's
  int timeoutSeconds = 10;  // for connecting and for the whole exchange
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
  /// the account logs in. Blocks until the server has taken the message or refused it, or the
  /// time-out has passed. Returns an empty string on success, else what failed (never the password).
  virtual std::string Send(const MailAccount& account, const MailMessage& message) = 0;

  /// The installed sender, or nullptr.
  static MailSender* Current() { return Slot().get(); }
  static void Install(std::unique_ptr<MailSender> sender) { Slot() = std::move(sender); }

 private:
  static std::unique_ptr<MailSender>& Slot() {
    static std::unique_ptr<MailSender> sender;
    return sender;
  }
};

}  // namespace engine
