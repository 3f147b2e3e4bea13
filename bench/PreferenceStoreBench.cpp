// What one preference write and read cost. A SQLite write is a synced commit
// (write-ahead log, synchronous=FULL), so it measures the disk, not the code:
// the game writes preferences at level ends and in menus, never per frame.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "core/PreferenceKeys.h"
#include "services/MemoryPreferenceStore.h"
#include "services/SqlitePreferenceStore.h"

namespace {

// A scratch folder for one benchmark, removed with its database afterwards.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "curbside-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder from " + pattern);
    path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::filesystem::path file() const { return path_ / "prefs.sqlite3"; }

 private:
  std::filesystem::path path_;
};

void SqliteIntWrite(benchmark::State& state) {
  ScratchFolder folder;
  auto store = services::SqlitePreferenceStore::open(folder.file());
  std::int32_t cash = 0;
  for (auto _ : state) store->setInt("Currency", ++cash);
  if (store->getInt("Currency") != cash) state.SkipWithError("the last write did not read back");
}
BENCHMARK(SqliteIntWrite)->UseRealTime();

// A skip's three writes as the one operation they are: one synced commit
// for all three, so an operation costs about one write.
void SqliteOperationOfThreeWrites(benchmark::State& state) {
  ScratchFolder folder;
  auto store = services::SqlitePreferenceStore::open(folder.file(), {.catalogue = core::catalogueKind});
  std::int32_t n = 0;
  for (auto _ : state) {
    auto operation = store->transaction();
    store->setInt("Skip", ++n);
    store->setInt("LevelPassed", n);
    store->setInt("Level", n);
  }
  if (store->getInt("Level") != n) state.SkipWithError("the last operation did not read back");
}
BENCHMARK(SqliteOperationOfThreeWrites)->UseRealTime();

void SqliteIntRead(benchmark::State& state) {
  ScratchFolder folder;
  auto store = services::SqlitePreferenceStore::open(folder.file());
  store->setInt("Level", 12);
  for (auto _ : state) benchmark::DoNotOptimize(store->getInt("Level"));
}
BENCHMARK(SqliteIntRead);

void MemoryIntWrite(benchmark::State& state) {
  services::MemoryPreferenceStore store;
  std::int32_t cash = 0;
  for (auto _ : state) store.setInt("Currency", ++cash);
  benchmark::DoNotOptimize(store.getInt("Currency"));
}
BENCHMARK(MemoryIntWrite);

}  // namespace
