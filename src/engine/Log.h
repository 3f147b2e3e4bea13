#pragma once
// The application log: plain, warning and error lines.
//
// Every line goes to stderr (unless echo is off, as in tests), to the log file
// once one is opened, and into an in-memory capture that tests and the
// simulator's report read. Any thread may write; each line carries the frame
// number the main loop last set (0 before the first frame).
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

std::string_view logLevelName(LogLevel level);  // "info", "warning", "error"

// The line that begins a run in the log file, so that the runs one file
// gathers can be told apart: "curbside 1.4.0 started 2026-12-25 09:40:12 UTC
// with --level 3" (the options as given).
std::string runStartLine(std::string_view program, std::string_view version, int argc, const char* const* argv,
                         std::chrono::system_clock::time_point now);

struct LogLine {
  std::int64_t frame = 0;
  LogLevel level = LogLevel::Info;
  std::string text;
};

class Log {
 public:
  static void info(std::string_view text);
  static void warning(std::string_view text);
  static void error(std::string_view text);
  static void write(LogLevel level, std::string_view text);

  // The frame number stamped on the lines that follow.
  static void setFrame(std::int64_t frame);
  // Echo lines to stderr (on by default).
  static void setEcho(bool echo);
  // Also append lines to this file (its folder is created); false with a
  // warning line when it cannot be opened.
  static bool openFile(const std::filesystem::path& path);
  static void closeFile();
  // Writes the line to the log file only, as it stands: the line that begins
  // a run is for the file; standard error and the capture do not need it.
  static void writeToFile(std::string_view line);

  // Keep lines in memory for captured() (on by default; the windowed game,
  // which runs for hours, turns it off).
  static void setCapture(bool capture);
  // The lines written since the last clearCapture(), in order.
  static std::vector<LogLine> captured();
  static void clearCapture();
};

}  // namespace engine
