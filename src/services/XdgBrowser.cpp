#include "services/XdgBrowser.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

#include "engine/Log.h"

extern char** environ;

namespace services {
namespace {

constexpr std::size_t kLongestAddress = 2048;
constexpr std::string_view kForbidden = "`$;|<>\"'\\";

// The address as a log line can show it: control characters spelt out.
std::string printable(std::string_view text) {
  static const char* const hex = "0123456789abcdef";
  std::string out;
  for (const char ch : text.substr(0, 200)) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c < 0x20 || c >= 0x7f) {
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += ch;
    }
  }
  if (text.size() > 200) out += "...";
  return out;
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// %XX as the byte it stands for, over and over until nothing changes: a mail
// program may decode what it is handed once more than we would.
std::string percentDecoded(std::string_view text) {
  std::string now(text);
  for (;;) {
    std::string next;
    next.reserve(now.size());
    for (std::size_t i = 0; i < now.size(); ++i) {
      const int hi = now[i] == '%' && i + 2 < now.size() ? hexDigit(now[i + 1]) : -1;
      const int lo = hi >= 0 ? hexDigit(now[i + 2]) : -1;
      if (lo >= 0) {
        next += static_cast<char>(hi * 16 + lo);
        i += 2;
      } else {
        next += now[i];
      }
    }
    if (next == now) return now;
    now = std::move(next);
  }
}

// Mail programs attach a file named by a parameter of the address, so a
// mailto link could send the player's files away as surely as file: shows
// them. Which names carry a file varies by program: any name holding
// "attach" (attach, attachment, attachments, x-attachment, ...) and these.
constexpr std::string_view kFileParameters[] = {"file", "files", "path"};

// The parameter of a mailto address (after "mailto:") that carries a file, if any.
std::optional<std::string> fileCarryingParameter(std::string_view address) {
  const std::string decoded = percentDecoded(address);
  std::size_t start = 0;
  while (start <= decoded.size()) {
    const std::size_t end = std::min(decoded.find_first_of("?&", start), decoded.size());
    std::string_view piece = std::string_view(decoded).substr(start, end - start);
    piece = piece.substr(0, piece.find('='));
    while (!piece.empty() && (piece.front() == ' ' || piece.front() == '\t')) piece.remove_prefix(1);
    while (!piece.empty() && (piece.back() == ' ' || piece.back() == '\t')) piece.remove_suffix(1);
    const std::string name = lower(piece);
    const bool carries =
        name.find("attach") != std::string::npos ||
        std::find(std::begin(kFileParameters), std::end(kFileParameters), name) != std::end(kFileParameters);
    if (start > 0 && carries) return std::string(piece);
    start = end + 1;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> refusalReason(std::string_view url) {
  if (url.empty()) return "the address is empty";
  if (url.size() > kLongestAddress)
    return "the address is longer than " + std::to_string(kLongestAddress) + " characters";
  for (const char ch : url) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == ' ') return std::string("it holds a space");
    if (c < 0x20 || c == 0x7f) return std::string("it holds a control character");
    if (c >= 0x80) return std::string("it holds a character outside ASCII (percent-encode it)");
    if (kForbidden.find(ch) != std::string_view::npos) return std::string("it holds the character ") + ch;
  }
  const std::size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return std::string("it has no scheme");
  const std::string scheme = lower(url.substr(0, colon));
  const std::string_view rest = url.substr(colon + 1);
  if (scheme == "http" || scheme == "https") {
    if (rest.substr(0, 2) != "//" || rest.size() == 2 || rest[2] == '/')
      return "a " + scheme + " address needs a host after '//'";
    return std::nullopt;
  }
  if (scheme == "mailto") {
    if (rest.empty()) return std::string("a mailto address needs a recipient");
    if (const std::optional<std::string> name = fileCarryingParameter(rest))
      return "a mailto address that attaches a file ('" + printable(*name) + "') is refused, as file: addresses are";
    return std::nullopt;
  }
  return "only http, https and mailto addresses are opened, not " + scheme + ":";
}

std::optional<pid_t> spawnDetached(const std::string& program, const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 2);
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);  // the game's files stay the game's
  pid_t pid = 0;
  const int failed = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) {
    engine::Log::warning("cannot start " + program + ": " + std::strerror(failed));
    return std::nullopt;
  }
  // Collected off the game's thread: a browser may run for hours.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) == -1 && errno == EINTR) {
    }
  }).detach();
  return pid;
}

XdgBrowser::XdgBrowser(ProcessLauncher launcher) : launcher_(std::move(launcher)) {
  if (!launcher_)
    launcher_ = [](const std::string& program, const std::vector<std::string>& arguments) {
      return spawnDetached(program, arguments).has_value();
    };
}

namespace {

// An address as a warning shows it: printable, and cut short past a line's
// worth, so a hostile 100 kB address cannot flood the log.
constexpr std::size_t kShownAddress = 200;
std::string shown(std::string_view url) {
  if (url.size() <= kShownAddress) return printable(url);
  return printable(url.substr(0, kShownAddress)) + "...";
}

}  // namespace

bool XdgBrowser::open(std::string_view url) {
  if (const std::optional<std::string> why = refusalReason(url)) {
    engine::Log::warning("browser: not opening '" + shown(url) + "': " + *why);
    return false;
  }
  if (!launcher_("xdg-open", {std::string(url)})) {
    engine::Log::warning("browser: could not start xdg-open for '" + printable(url) + "'");
    return false;
  }
  return true;
}

}  // namespace services
