#pragma once
// What the preference-store tests share: a scratch folder, bytes and SQL on
// files as another program would touch them, and the error lines the log
// captured.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "engine/Log.h"
#include "platform/PreferenceStore.h"

namespace testsupport {

// A value written or read by its kind, as the tables of cases hold them.
inline void writeValue(platform::PreferenceStore& store, const std::string& key, const platform::PrefValue& value) {
  switch (platform::prefKindOf(value)) {
    case platform::PrefKind::Int: store.setInt(key, std::get<std::int32_t>(value)); break;
    case platform::PrefKind::Float: store.setFloat(key, std::get<float>(value)); break;
    case platform::PrefKind::String: store.setString(key, std::get<std::string>(value)); break;
  }
}

inline platform::PrefValue readAs(platform::PreferenceStore& store, const std::string& key, platform::PrefKind kind) {
  switch (kind) {
    case platform::PrefKind::Int: return store.getInt(key);
    case platform::PrefKind::Float: return store.getFloat(key);
    case platform::PrefKind::String: return store.getString(key);
  }
  return {};
}

// What a name never written reads as, by kind.
inline platform::PrefValue zeroOf(platform::PrefKind kind) {
  switch (kind) {
    case platform::PrefKind::Int: return std::int32_t{0};
    case platform::PrefKind::Float: return 0.0f;
    case platform::PrefKind::String: return std::string();
  }
  return {};
}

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

inline std::string readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeBytes(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::filesystem::path sideFile(const std::filesystem::path& path, const char* suffix) {
  std::filesystem::path out = path;
  out += suffix;
  return out;
}

// Runs SQL on a database file through a connection of the test's own, as a
// tool or another program would.
inline void runSql(const std::filesystem::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* message = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
  const std::string text = message ? message : "";
  sqlite3_free(message);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << text;
}

inline std::vector<std::string> namesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The text of the error lines captured since the last clearCapture().
inline std::vector<std::string> capturedErrors() {
  std::vector<std::string> errors;
  for (const auto& line : engine::Log::captured())
    if (line.level == engine::LogLevel::Error) errors.push_back(line.text);
  return errors;
}

}  // namespace testsupport
