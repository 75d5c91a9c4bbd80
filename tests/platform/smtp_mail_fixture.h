// A mail submission server on loopback for tests, started by the test: a self-signed
// certificate for 127.0.0.1 made with openssl, then aiosmtpd requiring STARTTLS and a login.
// Messages it takes are read back from its file.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace mailtest {

/// Runs a program (no shell) and waits; true when it exited with 0.
bool Run(const std::vector<std::string>& argv);

class SmtpServer {
 public:
  static constexpr const char* User = "kivro-support@example.org";
  static constexpr const char* Password = "correct-horse";
  /// Makes the certificate and starts the server; `ok()` tells whether it listens.
  explicit SmtpServer(const std::filesystem::path& folder);
  ~SmtpServer();
  SmtpServer(const SmtpServer&) = delete;
  SmtpServer& operator=(const SmtpServer&) = delete;
  bool ok() const { return port_ > 0; }
  int port() const { return port_; }
  std::filesystem::path cert() const { return folder_ / "cert.pem"; }
  /// The raw messages taken so far, one per entry (JSON lines).
  std::vector<std::string> Messages() const;

 private:
  std::filesystem::path folder_;
  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace mailtest
