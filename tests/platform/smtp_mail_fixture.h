// Mail servers on loopback for tests, started by the test: a submission server (a self-signed
// certificate for 127.0.0.1 made with openssl, then aiosmtpd requiring STARTTLS and a login),
// whose messages are read back from its file, and servers that misbehave, each in its own way.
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

/// The misbehaving servers of hostile_smtp.py, one port each, with what each client sent them.
class HostileServers {
 public:
  explicit HostileServers(const std::filesystem::path& folder);
  ~HostileServers();
  HostileServers(const HostileServers&) = delete;
  HostileServers& operator=(const HostileServers&) = delete;
  bool ok() const { return started_; }
  /// The port of "refuse", "plain", "othername", "tlserror" or "hang"; 0 when unknown.
  int port(const std::string& name) const;
  /// The certificate that "refuse" presents (for 127.0.0.1), and the one of "othername".
  std::filesystem::path cert() const { return folder_ / "good.pem"; }
  std::filesystem::path otherCert() const { return folder_ / "other.pem"; }
  /// Every line that clients sent to that server so far.
  std::string Heard(const std::string& name) const;

 private:
  std::filesystem::path folder_;
  pid_t pid_ = -1;
  bool started_ = false;
  std::string ports_;
};

}  // namespace mailtest
