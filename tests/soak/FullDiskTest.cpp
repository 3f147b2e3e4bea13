// A full disk under a running game: the writer makes the game's writes on a
// small disk that the test fills part way through. Every write that had
// returned saved before the disk filled must still be there, the store must
// still open, and the game's store must say that it cannot save, and why.
//
// The disk is a small tmpfs mounted in a mount namespace of the scenario's own
// (so nothing shows outside it, and it goes when the scenario ends); where the
// machine refuses that, a file-size limit on the scenario's processes stands
// in for it. Either way the scenario runs in a child process, which sends back
// what it found as lines.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <iostream>
#include <sstream>

#include "engine/Log.h"
#include "soak/StoreCheck.h"
#include "soak/WriterProcess.h"
#include "support/StoreTestSupport.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr std::size_t kLinesBeforeFill = 20;
constexpr auto kPatience = 20s;  // for the writer to find the disk full

// A way of giving the scenario a disk that fills.
struct DiskLimit {
  const char* name;
  // In the scenario's process: makes `disk` a small disk; empty, or why not.
  std::string (*setUp)(const fs::path& disk);
  // Fills what is left of it; empty, or why it could not.
  std::string (*fill)(const fs::path& disk);
  const char* cause;  // what the store's message gives as the reason
};

std::string mountSmallTmpfs(const fs::path& disk) {
  if (::unshare(CLONE_NEWNS) != 0) return std::string("unshare(CLONE_NEWNS): ") + std::strerror(errno);
  // Private, so the mount below stays in this namespace.
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
    return std::string("making the mounts private: ") + std::strerror(errno);
  if (::mount("curbside-soak", disk.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=1m,mode=0700") != 0)
    return std::string("mounting a tmpfs on ") + disk.string() + ": " + std::strerror(errno);
  return {};
}

std::string fillTmpfs(const fs::path& disk) {
  const fs::path filler = disk / "filler";
  const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return "cannot open " + filler.string() + ": " + std::strerror(errno);
  static const std::string kChunk(4096, 'x');
  std::string problem;
  for (;;) {
    const ssize_t n = ::write(fd, kChunk.data(), kChunk.size());
    if (n == static_cast<ssize_t>(kChunk.size())) continue;
    if (n < 0 && errno == EINTR) continue;
    if (n >= 0 || errno == ENOSPC) break;  // a short write is the last space
    problem = "filling " + filler.string() + " stopped short of a full disk: " + std::strerror(errno);
    break;
  }
  ::close(fd);
  return problem;
}

// Every file the store writes may grow to this and no further: the write-ahead
// log reaches it after a few dozen writes.
std::string limitFileSize(const fs::path&) {
  constexpr rlim_t kLimit = 128 * 1024;
  const rlimit limit{kLimit, kLimit};
  if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return std::string("setrlimit(RLIMIT_FSIZE): ") + std::strerror(errno);
  // A write past the limit then fails with EFBIG instead of killing the process.
  std::signal(SIGXFSZ, SIG_IGN);
  return {};
}

std::string limitIsTheFill(const fs::path&) { return {}; }

const DiskLimit kTmpfs{"tmpfs", mountSmallTmpfs, fillTmpfs, "disk is full"};
const DiskLimit kFileSizeLimit{"file-size limit", limitFileSize, limitIsTheFill, "File too large"};

// The scenario, in the child: a line "unavailable <why>" when the disk cannot
// be had, else one line per finding ("fault ...", "saved <n>", "writer <why it
// could not save>", "game <saveProblem()>").
std::string scenario(const DiskLimit& limit, const fs::path& disk) {
  if (std::string why = limit.setUp(disk); !why.empty()) return "unavailable " + why + "\n";
  std::string report, fillProblem;
  const fs::path file = disk / "prefs.sqlite3";
  const soak::WriterRun run = soak::runWriter(file, kPatience, [&](const std::string& line, std::size_t count) {
    if (count == kLinesBeforeFill) fillProblem = limit.fill(disk);
    return line.starts_with("unsaved ");
  });
  if (!run.killed) report += "fault " + run.problem + "\n";
  if (!fillProblem.empty()) report += "fault " + fillProblem + "\n";
  // The writer's store gave up its hold on the file when it died: what it had
  // freed, the filler takes.
  if (std::string why = limit.fill(disk); !why.empty()) report += "fault " + why + "\n";

  soak::SoakModel model;
  std::string gameProblem;
  const soak::Findings found =
      soak::checkStore(file, run.lines, model, soak::Unsaved::Allowed, [&](services::SqlitePreferenceStore& store) {
        // The game plays on and saves again; the disk is still full.
        core::Prefs prefs(store);
        soak::performWrite(prefs, model.last + 1);
        gameProblem = store.saving() ? "" : store.saveProblem();
      });
  for (const std::string& fault : found.faults) report += "fault " + fault + "\n";
  if (const std::string integrity = soak::integrityOf(file); integrity != "ok")
    report += "fault after the game's write on the full disk, the integrity check says: " + integrity + "\n";
  report += "saved " + std::to_string(found.saved) + "\n";
  if (found.unsaved == 0) report += "fault the writer never printed that it could not save\n";
  report += "writer " + found.unsavedProblem + "\n";
  report += "game " + gameProblem + "\n";
  return report;
}

// Runs the scenario in a child process and returns its report.
std::string runInChild(const DiskLimit& limit, const fs::path& disk) {
  int fds[2];
  if (::pipe(fds) != 0) return std::string("fault cannot make a pipe: ") + std::strerror(errno) + "\n";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    const std::string report = scenario(limit, disk);
    for (std::size_t sent = 0; sent < report.size();) {
      const ssize_t n = ::write(fds[1], report.data() + sent, report.size() - sent);
      if (n <= 0 && errno != EINTR) break;
      if (n > 0) sent += static_cast<std::size_t>(n);
    }
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string report;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) != 0;) {
    if (n > 0)
      report.append(buffer, static_cast<std::size_t>(n));
    else if (errno != EINTR)
      break;
  }
  ::close(fds[0]);
  int status = 0;
  if (child < 0) return std::string("fault cannot fork: ") + std::strerror(errno) + "\n";
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    report += "fault the scenario's process ended with status " + std::to_string(status) + "\n";
  return report;
}

// The text after `word` on each line that starts with it.
std::vector<std::string> entries(const std::string& report, std::string_view word) {
  std::vector<std::string> found;
  std::istringstream lines(report);
  for (std::string line; std::getline(lines, line);)
    if (line.starts_with(std::string(word) + " ")) found.push_back(line.substr(word.size() + 1));
  return found;
}

TEST(FullDisk, WritesSavedBeforeTheDiskFilledAreKeptAndTheStoreSaysWhyItCannotSave) {
  engine::Log::setEcho(false);
  testsupport::TempDir dir;
  const fs::path disk = dir.path() / "disk";
  fs::create_directory(disk);

  std::string report, unavailable;
  const DiskLimit* used = nullptr;
  for (const DiskLimit* limit : {&kTmpfs, &kFileSizeLimit}) {
    report = runInChild(*limit, disk);
    const std::vector<std::string> why = entries(report, "unavailable");
    if (why.empty()) {
      used = limit;
      break;
    }
    unavailable += std::string(limit->name) + ": " + why.front() + "; ";
  }
  if (!used) GTEST_SKIP() << "no small disk to fill here (" << unavailable << ")";

  for (const std::string& fault : entries(report, "fault")) ADD_FAILURE() << used->name << ": " << fault;
  const std::vector<std::string> saved = entries(report, "saved");
  ASSERT_EQ(saved.size(), 1u) << report;
  EXPECT_GE(std::stoi(saved.front()), used == &kTmpfs ? static_cast<int>(kLinesBeforeFill) : 1) << report;
  const std::vector<std::string> writer = entries(report, "writer"), game = entries(report, "game");
  ASSERT_EQ(writer.size(), 1u) << report;
  ASSERT_EQ(game.size(), 1u) << report;
  for (const std::string& problem : {writer.front(), game.front()}) {
    EXPECT_NE(problem.find("Progress cannot be saved"), std::string::npos) << problem;
    EXPECT_NE(problem.find("prefs.sqlite3"), std::string::npos) << problem;
    EXPECT_NE(problem.find(used->cause), std::string::npos) << problem;
  }
  RecordProperty("full_disk_way", used->name);
  RecordProperty("saved_before_full", saved.front());
  std::cout << "full disk (" << used->name << "): " << saved.front()
            << " writes saved before it filled; the store says: " << game.front() << std::endl;
}

}  // namespace
