/*
 * Tries candidate names in turn until an exclusive create succeeds, then writes the bytes through
 * writeAll() and closes the file. Any failure other than a taken name ends the search at once with
 * its reason, and `why` is left alone on success.
 */
#include "services/NewFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace services {
namespace {

std::string reason(int error) { return std::error_code(error, std::generic_category()).message(); }

// Writes all of `bytes`; the errno of a failed write, or 0.
int writeAll(int fd, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t wrote = ::write(fd, bytes.data(), bytes.size());
    if (wrote < 0) {
      // A signal came in before anything was written, so the same bytes are tried again.
      if (errno == EINTR) continue;
      return errno;
    }
    // A write may take only part of the bytes: if 10 of 25 went out, the next round sends the
    // other 15.
    bytes = bytes.subspan(static_cast<std::size_t>(wrote));
  }
  return 0;
}

}  // namespace

std::optional<std::filesystem::path> writeNewFile(const std::filesystem::path& folder, const std::string& stem,
                                                  const std::string& extension, std::span<const std::uint8_t> bytes,
                                                  std::string& why) {
  for (int n = 1; n <= kMostNameTries; ++n) {
    std::string name = stem;
    if (n > 1) name += "-" + std::to_string(n);
    name += extension;
    const std::filesystem::path path = folder / name;
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg): open's mode is its third argument
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      why = "cannot make " + path.string() + ": " + reason(errno);
      return std::nullopt;
    }
    const int writeError = writeAll(fd, bytes);
    // Closing can report a write error that write() did not, so it counts as a failure too. Its
    // errno is saved here, before unlink() can change it.
    const int closeError = ::close(fd) == 0 ? 0 : errno;
    if (writeError || closeError) {
      ::unlink(path.c_str());
      why = "cannot write " + path.string() + ": " + reason(writeError ? writeError : closeError);
      return std::nullopt;
    }
    return path;
  }
  why = "every name from " + (folder / (stem + extension)).string() + " to " + stem + "-" +
        std::to_string(kMostNameTries) + extension + " is taken";
  return std::nullopt;
}

}  // namespace services
