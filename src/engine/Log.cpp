/*
 * Sends each log line to as many as three places, the capture, stderr and an open file, as
 * switches in one shared state decide. A single mutex guards that state, so lines from several
 * threads stay whole and the setters may be called while others log. The frame number set last is
 * stamped on captured and file lines, but not on echoed ones.
 */
#include "engine/Log.h"

#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <mutex>

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  std::int64_t frame = 0;
  bool echo = true;
  bool capturing = true;
  std::ofstream file;
  std::vector<LogLine> capture;
};

// Built on first use, so static initialisers elsewhere can already log.
LogState& state() {
  static LogState s;
  return s;
}

std::string_view prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "";
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
  }
  return "";
}

}  // namespace

std::string_view logLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

std::string runStartLine(std::string_view program, std::string_view version, int argc, const char* const* argv,
                         std::chrono::system_clock::time_point now) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char when[32] = {};
  std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S UTC", &utc);
  std::string line = std::string(program) + " " + std::string(version) + " started " + when;
  if (argc > 1) line += " with";
  // Starts at 1 because argv[0] is the program itself: with argc 3, two options are added.
  for (int i = 1; i < argc; ++i) line += std::string(" ") + argv[i];
  return line;
}

void Log::info(std::string_view text) { write(LogLevel::Info, text); }
void Log::warning(std::string_view text) { write(LogLevel::Warning, text); }
void Log::error(std::string_view text) { write(LogLevel::Error, text); }

void Log::write(LogLevel level, std::string_view text) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  if (s.capturing) s.capture.push_back(LogLine{s.frame, level, std::string(text)});
  if (s.echo) std::cerr << prefix(level) << text << '\n';
  // Flushed after each line, so that lines already written survive if the process crashes later.
  if (s.file.is_open()) s.file << '[' << s.frame << "] " << prefix(level) << text << '\n' << std::flush;
}

void Log::setFrame(std::int64_t frame) {
  std::lock_guard lock(state().mutex);
  state().frame = frame;
}

void Log::setEcho(bool echo) {
  std::lock_guard lock(state().mutex);
  state().echo = echo;
}

bool Log::openFile(const std::filesystem::path& path) {
  std::error_code ec;
  // A failure lands in ec instead of throwing; the open below then fails and is reported.
  std::filesystem::create_directories(path.parent_path(), ec);
  {
    // The lock ends with this block because warning() takes the same non-recursive mutex and would
    // deadlock under it.
    std::lock_guard lock(state().mutex);
    // Closed first, since open() fails on a stream that still has a file.
    state().file.close();
    state().file.open(path, std::ios::app);
    if (state().file.is_open()) return true;
  }
  warning("cannot open the log file " + path.string() + "; logging to stderr only");
  return false;
}

void Log::closeFile() {
  std::lock_guard lock(state().mutex);
  state().file.close();
}

void Log::writeToFile(std::string_view line) {
  std::lock_guard lock(state().mutex);
  if (state().file.is_open()) state().file << line << '\n' << std::flush;
}

void Log::setCapture(bool capture) {
  std::lock_guard lock(state().mutex);
  state().capturing = capture;
}

std::vector<LogLine> Log::captured() {
  std::lock_guard lock(state().mutex);
  // Copied under the lock, so the caller can read it while other threads keep logging.
  return state().capture;
}

void Log::clearCapture() {
  std::lock_guard lock(state().mutex);
  state().capture.clear();
}

}  // namespace engine
