#include "soak/WriterProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

extern char** environ;

namespace soak {
namespace {

using Clock = std::chrono::steady_clock;

// Splits whole lines off the front of `pending`; a line cut short by the kill
// stays there and is dropped, as it was never printed whole.
// Returns true when `watch` asked for the kill.
bool takeLines(std::string& pending, WriterRun& run, const LineWatch& watch) {
  bool kill = false;
  std::size_t start = 0;
  for (std::size_t end; (end = pending.find('\n', start)) != std::string::npos; start = end + 1) {
    run.lines.emplace_back(pending, start, end - start);
    if (watch && watch(run.lines.back(), run.lines.size())) kill = true;
  }
  pending.erase(0, start);
  return kill;
}

// Reads what is there now; false at the end of the stream.
bool readSome(int fd, std::string& pending) {
  char buffer[8192];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      pending.append(buffer, static_cast<std::size_t>(n));
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    return false;
  }
}

}  // namespace

const char* writerProgram() { return CURBSIDE_SOAK_WRITER_PATH; }

WriterRun runWriter(const std::filesystem::path& store, std::chrono::microseconds killAfter, const LineWatch& watch) {
  WriterRun run;
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    run.problem = std::string("cannot make a pipe for the writer: ") + std::strerror(errno);
    return run;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  const std::string storeArg = store.string();
  char* const argv[] = {const_cast<char*>(writerProgram()), const_cast<char*>(storeArg.c_str()), nullptr};
  pid_t pid = -1;
  const int spawned = ::posix_spawn(&pid, writerProgram(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  if (spawned != 0) {
    ::close(fds[0]);
    run.problem = std::string("cannot start ") + writerProgram() + ": " + std::strerror(spawned);
    return run;
  }

  const auto deadline = Clock::now() + killAfter;
  std::string pending;
  bool open = true, kill = false;
  while (open && !kill) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() < 0) break;
    // poll() counts whole milliseconds: round up so the kill is never early.
    pollfd watchFd{fds[0], POLLIN, 0};
    const int ready = ::poll(&watchFd, 1, static_cast<int>(left.count()) + 1);
    if (ready < 0 && errno != EINTR) break;
    if (ready > 0) {
      open = readSome(fds[0], pending);
      kill = takeLines(pending, run, watch);
    }
  }
  if (open) {
    ::kill(pid, SIGKILL);
    run.killed = true;
  }
  while (readSome(fds[0], pending)) takeLines(pending, run, nullptr);
  ::close(fds[0]);
  while (::waitpid(pid, &run.status, 0) < 0 && errno == EINTR) {
  }
  // The writer may have ended by itself just before the kill reached it.
  if (run.killed && !(WIFSIGNALED(run.status) && WTERMSIG(run.status) == SIGKILL)) run.killed = false;
  if (!run.killed)
    run.problem = "the writer ended by itself (status " + std::to_string(run.status) + ") after " +
                  std::to_string(run.lines.size()) + " lines";
  return run;
}

}  // namespace soak
