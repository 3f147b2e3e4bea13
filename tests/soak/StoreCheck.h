#pragma once
// What a kill (or a full disk) left of the writer's writes: the lines it
// printed, replayed on a model, against what the store holds once the game
// opens it again. No test framework here: the full-disk test runs this in a
// process of its own and sends the findings back.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "services/SqlitePreferenceStore.h"
#include "soak/SoakWrites.h"

namespace soak {

struct Findings {
  int lost = 0;                     // printed writes the store does not hold whole
  int saved = 0;                    // "write" lines: writes that had returned saved
  int unsaved = 0;                  // "unsaved" lines
  std::string unsavedProblem;       // what the first "unsaved" line said
  std::int32_t stored = 0;          // the last write the store holds
  std::vector<std::string> faults;  // each thing wrong, in words
};

// The writes the model has seen, and what they left.
struct SoakModel {
  std::int32_t last = 0;
  SoakState state = freshState();
};

enum class Unsaved { IsAFault, Allowed };

// Checks the store at `file` after a writer printed `lines`, starting from
// `model` (what the store held when it started), and moves the model on to
// what the store holds. `whileOpen`, when given, runs on the reopened store
// before it is closed.
Findings checkStore(const std::filesystem::path& file, const std::vector<std::string>& lines, SoakModel& model,
                    Unsaved unsaved, const std::function<void(services::SqlitePreferenceStore&)>& whileOpen = {});

// SQLite's own full check of the file, through a read-only connection of its
// own: "ok", or what it found.
std::string integrityOf(const std::filesystem::path& file);

}  // namespace soak
