// curbside-soak-writer STORE [--writes N]
//
// Makes the game's kinds of writes on the preferences file STORE, one after
// another, through the game's own store and core::Prefs, until it is killed
// (or has made N writes). It carries on from the last write the file holds.
// Once a write has returned it prints one line and flushes it: "write <n> ..."
// with the values written when the store saved it, "unsaved <n> <why>" when the
// store could not (a full disk). So every line a test reads back is a write
// that had returned before the kill.
#include <charconv>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "core/PreferenceKeys.h"
#include "core/Prefs.h"
#include "services/SqlitePreferenceStore.h"
#include "soak/SoakWrites.h"

namespace {

constexpr const char* kUsage = "usage: curbside-soak-writer STORE [--writes N]\n";

struct Options {
  const char* store = nullptr;
  long long writes = -1;  // -1: until killed
};

// Empty on success, else what was wrong with the command line.
std::string parse(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--writes") {
      if (i + 1 >= argc) return "--writes needs a count";
      const std::string_view count = argv[++i];
      const auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), options.writes);
      if (error != std::errc() || end != count.data() + count.size() || options.writes < 0)
        return "--writes takes a whole number of 0 or more, not '" + std::string(count) + "'";
    } else if (!options.store && !arg.starts_with("-")) {
      options.store = argv[i];
    } else {
      return "unexpected argument '" + std::string(arg) + "'";
    }
  }
  if (!options.store) return "no store file given";
  return {};
}

void printLine(const std::string& line) {
  std::fputs(line.c_str(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (const std::string problem = parse(argc, argv, options); !problem.empty()) {
    std::fprintf(stderr, "curbside-soak-writer: %s\n%s", problem.c_str(), kUsage);
    return 2;
  }
  try {
    services::SqliteStoreOptions storeOptions;
    storeOptions.catalogue = core::catalogueKind;  // as the game opens it
    auto store = services::SqlitePreferenceStore::open(options.store, storeOptions);
    core::Prefs prefs(*store);
    std::int32_t n = soak::lastWrite(soak::readState(prefs));
    for (long long made = 0; options.writes < 0 || made < options.writes; ++made) {
      const std::string line = soak::performWrite(prefs, ++n);
      printLine(store->saving() ? line : soak::unsavedLineOf(n, store->saveProblem()));
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "curbside-soak-writer: %s: %s\n", options.store, e.what());
    return 1;
  }
  return 0;
}
