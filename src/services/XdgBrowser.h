#pragma once
// The desktop's browser through xdg-open. The address is passed as the one
// argument of xdg-open, started directly (no shell) and not waited for; a
// background thread collects the finished process so none is left behind.
//
// Only http, https and mailto addresses go (the scheme in any case), and
// never one holding whitespace, control characters, bytes outside ASCII or
// any of ` $ ; | < > " ' \ — though nothing reaches a shell, xdg-open hands
// the address on to other programs, and the game's addresses never need them.
// '&' between query parameters is fine. A mailto address whose parameters
// attach a file (attach, attachment, ... in any case, percent-encoded or not)
// is refused as a file: address is, and so is one longer than 2048
// characters. A refused address is logged as a warning naming it (its first
// 200 characters, for a longer one).
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

#include "platform/Browser.h"

namespace services {

// Starts a program found on PATH with these arguments; true if it started.
using ProcessLauncher = std::function<bool(const std::string& program, const std::vector<std::string>& arguments)>;

// Starts the program without a shell, its input from /dev/null and none of
// the game's files open in it, and collects it on a background thread when it
// ends. The process id, or nothing (with a warning naming the program) when
// it could not be started.
std::optional<pid_t> spawnDetached(const std::string& program, const std::vector<std::string>& arguments);

// Why an address is not opened, or nothing when it may be.
std::optional<std::string> refusalReason(std::string_view url);

class XdgBrowser final : public platform::Browser {
 public:
  // The launcher defaults to spawnDetached; tests give one that only records.
  explicit XdgBrowser(ProcessLauncher launcher = {});
  bool open(std::string_view url) override;

 private:
  ProcessLauncher launcher_;
};

}  // namespace services
