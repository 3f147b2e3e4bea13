#include "host/TemporaryStore.h"

#include <cstdlib>
#include <random>
#include <stdexcept>
#include <string>

namespace host {

TemporaryStoreFolder::TemporaryStoreFolder() {
  // TMPDIR as the system library reads it, so that the message names the
  // folder the user set even when it does not exist.
  const char* fromEnv = std::getenv("TMPDIR");
  const std::string base = fromEnv && *fromEnv ? fromEnv : "/tmp";
  std::error_code ec;
  const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
  if (ec) throw std::runtime_error("the temporary folder " + base + " cannot be used: " + ec.message());
  std::random_device rd;
  folder_ = temp / ("curbside-sim-" + std::to_string(rd()) + std::to_string(rd()));
  if (!std::filesystem::create_directories(folder_, ec) || ec)
    throw std::runtime_error("the temporary folder " + temp.string() +
                             " cannot be used: " + (ec ? ec.message() : folder_.string() + " exists already"));
}

TemporaryStoreFolder::~TemporaryStoreFolder() {
  std::error_code ec;
  std::filesystem::remove_all(folder_, ec);
}

}  // namespace host
