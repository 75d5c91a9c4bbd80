/*
 * Starts a program with posix_spawnp, collects what it prints through pipes and waits for it. Run
 * merges both output streams, RunCapture keeps them apart, and RunChecked turns a failure into an
 * error; all of them go through Spawn. Its order matters: start, close the parent's write ends,
 * read to the end, then wait.
 */
#include "process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "error.h"

extern char** environ;

namespace bake {
namespace {

class Pipe {
 public:
  Pipe() {
    // Without close-on-exec, a child started by another thread at the same time could inherit the
    // write end, and the reader would not see the end of the data until that child exited too.
    if (pipe2(fds_.data(), O_CLOEXEC) != 0) throw BakeError("cannot make a pipe");
  }
  ~Pipe() {
    CloseRead();
    CloseWrite();
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  int Read() const { return fds_[0]; }
  int Write() const { return fds_[1]; }
  void CloseRead() { Close(0); }
  void CloseWrite() { Close(1); }

 private:
  void Close(int i) {
    if (fds_[i] >= 0) close(fds_[i]);
    // Marked closed, so that the destructor does not close a number that may by then belong to
    // another file.
    fds_[i] = -1;
  }
  std::array<int, 2> fds_{-1, -1};
};

class SpawnActions {
 public:
  SpawnActions() { posix_spawn_file_actions_init(&actions_); }
  ~SpawnActions() { posix_spawn_file_actions_destroy(&actions_); }
  SpawnActions(const SpawnActions&) = delete;
  SpawnActions& operator=(const SpawnActions&) = delete;
  posix_spawn_file_actions_t* get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_{};
};

// Spawns argv with stdin from /dev/null, stdout into `out` and stderr into `err` (may be the
// same pipe), reads both to the end and waits.
ProcessResult Spawn(const std::vector<std::string>& argv, bool separate_stderr, std::string* err_text) {
  ProcessResult result;
  if (argv.empty()) return result;
  Pipe out;
  Pipe err;
  SpawnActions actions;
  posix_spawn_file_actions_addopen(actions.get(), 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(actions.get(), out.Write(), 1);
  posix_spawn_file_actions_adddup2(actions.get(), separate_stderr ? err.Write() : out.Write(), 2);

  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  pid_t pid = 0;
  int rc = posix_spawnp(&pid, args[0], actions.get(), nullptr, args.data(), environ);
  // While the parent holds a write end, read would never return 0 and the loop below would not
  // finish.
  out.CloseWrite();
  err.CloseWrite();
  if (rc != 0) {
    result.output = "cannot start " + argv[0];
    return result;
  }

  // Both pipes are polled together, since a child blocked on a full pipe that nobody reads would
  // never exit. When the streams are merged, nothing writes to `err`, so its first read returns 0
  // and retires it.
  std::array<pollfd, 2> fds{pollfd{out.Read(), POLLIN, 0}, pollfd{err.Read(), POLLIN, 0}};
  std::array<std::string*, 2> sinks{&result.output, err_text};
  int open = 2;
  std::array<char, 65536> buffer{};
  while (open > 0) {
    if (poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (size_t i = 0; i < fds.size(); ++i) {
      // A closed pipe may report POLLHUP without POLLIN, so any event leads to a read. poll skips
      // entries whose fd is negative.
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      ssize_t n = read(fds[i].fd, buffer.data(), buffer.size());
      if (n > 0) {
        if (sinks[i] != nullptr) sinks[i]->append(buffer.data(), static_cast<size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        fds[i].fd = -1;
        --open;
      }
    }
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace

ProcessResult Run(const std::vector<std::string>& argv) { return Spawn(argv, false, nullptr); }

ProcessResult RunCapture(const std::vector<std::string>& argv) {
  std::string err;
  ProcessResult result = Spawn(argv, true, &err);
  if (result.status != 0) result.output = err;
  return result;
}

std::string RunChecked(const std::string& source, const std::vector<std::string>& argv) {
  ProcessResult result = Run(argv);
  if (result.status != 0) {
    std::string line = argv.empty() ? std::string() : argv[0];
    Fail(source, line + " failed (status " + std::to_string(result.status) + "): " + result.output);
  }
  return result.output;
}

}  // namespace bake
