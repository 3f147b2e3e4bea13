#pragma once
// Runs a command through the shell, as a user would type it, and collects its
// exit status, standard output and standard error, for the end-to-end tests
// of the two programs.
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace testing_support {

struct ProgramResult {
  int status = -1;  // the exit status; -1 if it did not exit normally
  std::string out, err;
};

inline ProgramResult runCommand(const std::string& command) {
  const std::filesystem::path errFile =
      std::filesystem::temp_directory_path() / ("curbside-test-err-" + std::to_string(::getpid()));
  ProgramResult r;
  FILE* pipe = ::popen((command + " 2>" + errFile.string()).c_str(), "r");
  if (!pipe) return r;
  std::array<char, 4096> buf{};
  std::size_t n;
  while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) r.out.append(buf.data(), n);
  const int raw = ::pclose(pipe);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  if (FILE* f = std::fopen(errFile.c_str(), "r")) {
    while ((n = std::fread(buf.data(), 1, buf.size(), f)) > 0) r.err.append(buf.data(), n);
    std::fclose(f);
  }
  std::filesystem::remove(errFile);
  return r;
}

}  // namespace testing_support
