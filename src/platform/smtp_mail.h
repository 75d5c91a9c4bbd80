// The mail port over libcurl's SMTP client: submission with STARTTLS required, the certificate
// and host name checked, and a login.
#pragma once

#include <atomic>

#include "engine/mail.h"

namespace platform {

class CurlMailSender : public engine::MailSender {
 public:
  CurlMailSender();
  std::string Send(const engine::MailAccount& account, const engine::MailMessage& message) override;
  void Abandon() override { abandoned_ = true; }

 private:
  std::atomic<bool> abandoned_{false};
};

/// The message as it goes over the wire: headers and the body, lines ending in CRLF.
std::string MailPayload(const engine::MailMessage& message, const std::string& date);

}  // namespace platform
