#pragma once
// What the preference-store tests share: a scratch folder and the error lines
// the log captured.
#include <unistd.h>

#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "engine/Log.h"

namespace testsupport {

// A fresh, uniquely named folder under the system temp folder, removed with
// everything in it when the test ends.
class TempDir {
 public:
  TempDir() {
    std::random_device random;
    const auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
      auto candidate = base / ("curbside-test-" + std::to_string(getpid()) + "-" + std::to_string(random()));
      // create_directory is atomic: true only if this call made the folder.
      if (std::filesystem::create_directory(candidate)) {
        path_ = candidate;
        return;
      }
    }
    throw std::runtime_error("cannot make a temporary folder under " + base.string());
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The text of the error lines captured since the last clearCapture().
inline std::vector<std::string> capturedErrors() {
  std::vector<std::string> errors;
  for (const auto& line : engine::Log::captured())
    if (line.level == engine::LogLevel::Error) errors.push_back(line.text);
  return errors;
}

}  // namespace testsupport
