// The kill soak: the writer makes the game's kinds of writes on one store
// file and is killed with SIGKILL at a random moment, a thousand times over.
// After each kill the game's store must open the file as it is (nothing moved
// aside as damaged, SQLite's integrity check clean) and hold every write whose
// line was printed, each operation whole.
#include <gtest/gtest.h>

#include <iostream>
#include <random>

#include "engine/Log.h"
#include "soak/StoreCheck.h"
#include "soak/WriterProcess.h"
#include "support/StoreTestSupport.h"

namespace {

using namespace std::chrono_literals;

// The sanitizer build starts and runs the writer several times slower: a
// tenth of the kills there keeps its run short, and the plain build's
// thousand still covers the moments a kill can land on.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kKills = 100;
#else
constexpr int kKills = 1000;
#endif
constexpr std::uint32_t kSeed = 20261225;
// Half the kills land at a moment after the start (before the store opens,
// while it opens, mid-stream); the others just after a given line, which is
// the moment between one write's return and the next one's commit.
constexpr auto kLatestKill = 30ms;
constexpr std::size_t kMostLinesBeforeKill = 60;
// A writer that prints nothing for this long has stalled: a fault of its own.
constexpr auto kStalled = 10s;

struct KillPoint {
  std::chrono::microseconds after{};
  std::size_t lines = 0;  // 0: by time only

  std::string describe() const {
    return lines ? "after line " + std::to_string(lines) : "at " + std::to_string(after.count()) + " us";
  }
};

KillPoint pickKillPoint(std::mt19937& random) {
  if (std::bernoulli_distribution(0.5)(random)) {
    std::uniform_int_distribution<std::int64_t> after(0, std::chrono::microseconds(kLatestKill).count());
    return {std::chrono::microseconds(after(random)), 0};
  }
  return {kStalled, std::uniform_int_distribution<std::size_t>(1, kMostLinesBeforeKill)(random)};
}

std::string joined(const std::vector<std::string>& faults) {
  std::string text;
  for (const std::string& fault : faults) text += "\n  " + fault;
  return text;
}

TEST(KillSoak, NoKillLosesAReturnedWriteOrLeavesAnOperationHalfWritten) {
  engine::Log::setEcho(false);  // the store's own lines; the findings say what matters
  testsupport::TempDir dir;
  const auto file = dir.path() / "prefs.sqlite3";
  std::mt19937 random(kSeed);
  soak::SoakModel model;
  int kills = 0, lost = 0, runsThatWrote = 0;
  for (int i = 0; i < kKills; ++i) {
    const KillPoint point = pickKillPoint(random);
    const soak::WriterRun run = soak::runWriter(file, point.after, [&](const std::string&, std::size_t count) {
      return point.lines && count >= point.lines;
    });
    ASSERT_TRUE(run.killed) << "kill " << i << " (" << point.describe() << "): " << run.problem;
    ASSERT_TRUE(point.lines == 0 || run.lines.size() >= point.lines)
        << "kill " << i << ": the writer printed " << run.lines.size() << " lines in " << kStalled.count()
        << " s, where the kill waited for " << point.lines;
    ++kills;
    const std::int32_t before = model.last;
    const soak::Findings found = soak::checkStore(file, run.lines, model, soak::Unsaved::IsAFault);
    lost += found.lost;
    if (found.saved > 0) ++runsThatWrote;
    if (!found.faults.empty()) {
      ADD_FAILURE() << "kill " << i << " (" << point.describe() << ", seed " << kSeed << ") after write " << before
                    << ", " << run.lines.size() << " lines printed:" << joined(found.faults);
      break;  // the writes after this one build on what it left
    }
  }
  RecordProperty("kills", kills);
  RecordProperty("lost_writes", lost);
  RecordProperty("writes", model.last);
  std::cout << "kill soak: " << kills << " kills, " << model.last << " writes, " << lost << " lost" << std::endl;
  EXPECT_EQ(lost, 0);
  // A soak whose writer never got as far as writing proves nothing.
  EXPECT_GE(runsThatWrote, kills / 4) << "only " << runsThatWrote << " of " << kills << " runs wrote anything";
}

}  // namespace
