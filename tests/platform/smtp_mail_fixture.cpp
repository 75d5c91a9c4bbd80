/*
 * Starts helper programs as child processes and keeps mail servers running for as long as their
 * fixture objects live. Each constructor empties its folder, makes certificates with openssl,
 * launches a Python server and then waits for the file in which that server reports its port or
 * ports. The folder is the only channel back from the server: ports, messages and logs are all
 * read from files in it. A failed step returns early and leaves the object reporting not ok, and
 * the destructor still cleans up whatever was made.
 */
#include "smtp_mail_fixture.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace mailtest {
namespace {

pid_t Spawn(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  // execv finds the end of the argument list by this null pointer.
  args.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    // The tools' chatter stays out of the test's output.
    const int quiet = open("/dev/null", O_WRONLY);
    if (quiet >= 0) {
      dup2(quiet, STDOUT_FILENO);
      dup2(quiet, STDERR_FILENO);
    }
    execv(args[0], args.data());
    // Reached only when execv fails. _exit skips the parent's atexit handlers and stdio buffers,
    // which the forked child holds as copies; Run then sees 127 and returns false.
    _exit(127);
  }
  return pid;
}

/// The first line that a starting server writes into `file`, waited for up to 10 s; empty if none comes.
std::string FirstLineOnceWritten(const std::filesystem::path& file) {
  for (int i = 0; i < 200; ++i) {
    std::ifstream in(file);
    std::string line;
    if (std::getline(in, line) && !line.empty()) return line;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return {};
}

/// Ends a server that Spawn started and removes the folder it worked in.
void StopServer(pid_t pid, const std::filesystem::path& folder) {
  // The guard matters: kill with -1 would signal every process this user may signal, and -1 is
  // what pid_ holds when nothing was started.
  if (pid > 0) {
    kill(pid, SIGTERM);
    // Reaps the child, and makes sure it has ended before its folder is deleted.
    waitpid(pid, nullptr, 0);
  }
  // With an error code remove_all reports failure without a filesystem exception, as this runs
  // from destructors.
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

}  // namespace

bool Run(const std::vector<std::string>& argv) {
  const pid_t pid = Spawn(argv);
  if (pid < 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

SmtpServer::SmtpServer(const std::filesystem::path& folder) : folder_(folder) {
  // A port file left by an earlier run would otherwise be read at once as the new server's.
  std::filesystem::remove_all(folder_);
  std::filesystem::create_directories(folder_);
  const std::string key = (folder_ / "key.pem").string();
  if (!Run({"/usr/bin/openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj", "/CN=127.0.0.1",
            "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", key, "-out", cert().string()}))
    return;
  const std::filesystem::path portFile = folder_ / "port";
  pid_ = Spawn({"/usr/bin/python3", KIVRO_SMTP_SERVER, "--port-file", portFile.string(), "--cert", cert().string(),
                "--key", key, "--user", User, "--password", Password, "--mbox", (folder_ / "mbox").string()});
  if (pid_ < 0) return;
  // An empty line gives 0, so ok() is false when no port came in time.
  port_ = std::atoi(FirstLineOnceWritten(portFile).c_str());
}

SmtpServer::~SmtpServer() { StopServer(pid_, folder_); }

std::vector<std::string> SmtpServer::Messages() const {
  std::vector<std::string> out;
  std::ifstream in(folder_ / "mbox");
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

namespace {

/// A self-signed certificate for `name` (an address or a host name), with its key after it in one file.
bool MakeCertificate(const std::filesystem::path& folder, const std::string& stem, const std::string& name,
                     bool address) {
  const std::string key = (folder / (stem + ".key")).string();
  const std::string cert = (folder / (stem + ".pem")).string();
  if (!Run({"/usr/bin/openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
            "-days", "1", "-subj", "/CN=" + name, "-addext",
            std::string("subjectAltName=") + (address ? "IP:" : "DNS:") + name, "-keyout", key, "-out", cert}))
    return false;
  std::ifstream in(key);
  std::ofstream(cert, std::ios::app) << in.rdbuf();
  return true;
}

}  // namespace

HostileServers::HostileServers(const std::filesystem::path& folder) : folder_(folder) {
  std::filesystem::remove_all(folder_);
  std::filesystem::create_directories(folder_);
  if (!MakeCertificate(folder_, "good", "127.0.0.1", true) ||
      !MakeCertificate(folder_, "other", "other.example", false))
    return;
  pid_ = Spawn({"/usr/bin/python3", KIVRO_HOSTILE_SMTP, "--folder", folder_.string(), "--cert", cert().string(),
                "--other-cert", otherCert().string()});
  if (pid_ < 0) return;
  ports_ = FirstLineOnceWritten(folder_ / "ports");
  started_ = !ports_.empty();
}

HostileServers::~HostileServers() { StopServer(pid_, folder_); }

int HostileServers::port(const std::string& name) const {
  // The ports file is one flat JSON object: {"refuse": 40001, ...}.
  const size_t at = ports_.find("\"" + name + "\":");
  // For "refuse" in the example above, the match is at 1, and 1 + 6 + 3 = 10 is just past the
  // colon; the 3 counts two quotes and the colon. atoi skips the space and stops at the comma,
  // giving 40001.
  return at == std::string::npos ? 0 : std::atoi(ports_.c_str() + at + name.size() + 3);
}

std::string HostileServers::Heard(const std::string& name) const {
  std::ifstream in(folder_ / (name + ".log"));
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace mailtest
