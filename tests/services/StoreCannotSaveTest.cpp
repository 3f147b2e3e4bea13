// A store whose file cannot be written: a read-only file, a read-only folder,
// a full disk. The file is healthy, so it is never moved aside; what it holds
// is read, the real cause is said once, and the game plays on with what it
// writes kept in memory.
//
// The refusals come from the store's file-system seam (PreferenceStoreFaults):
// these tests run as root, here and in CI, where permission bits refuse
// nothing and chattr or a read-only mount are not always allowed; the seam
// refuses the same calls with the same errors whoever runs it.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/PreferenceKeys.h"
#include "engine/Log.h"
#include "services/PreferenceStoreFaults.h"
#include "services/SqlitePreferenceStore.h"
#include "support/StoreTestSupport.h"

namespace {

namespace fs = std::filesystem;
using services::SqlitePreferenceStore;
using services::StoreFault;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testsupport::capturedErrors;
using testsupport::namesIn;
using testsupport::readBytes;

struct FaultCase {
  const char* name;
  StoreFault fault;
  const char* cause;   // the real cause, as the message gives it
  bool unsavedAtOpen;  // known before the first write
};

const FaultCase kFaults[] = {
    {"read_only_file", StoreFault::ReadOnlyFile, "readonly", true},
    {"read_only_folder", StoreFault::ReadOnlyFolder, "Permission denied", true},
    {"full_disk", StoreFault::DiskFull, "full", false},
};

void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }

class UnwritableStore : public testing::TestWithParam<FaultCase> {
 protected:
  void SetUp() override {
    engine::Log::setEcho(false);
    engine::Log::clearCapture();
  }
  void TearDown() override { services::setStoreFault(StoreFault::None); }

  fs::path file() const { return dir_.path() / "prefs.sqlite3"; }
  std::unique_ptr<SqlitePreferenceStore> openFaulty() {
    services::SqliteStoreOptions options;
    options.catalogue = core::catalogueKind;
    options.vfs = services::faultyStoreVfs();
    return SqlitePreferenceStore::open(file(), options);
  }
  // A healthy store with progress in it, closed cleanly (no -wal or -shm left).
  void makeHealthyStore() {
    auto store = SqlitePreferenceStore::open(file());
    store->setInt("Currency", 1200);
    store->setString("Reward", "skip");
  }

  testsupport::TempDir dir_;
};

TEST_P(UnwritableStore, AHealthyFileIsReadLeftInPlaceAndTheGamePlaysOnInMemory) {
  makeHealthyStore();
  const std::string bytes = readBytes(file());
  engine::Log::clearCapture();
  services::setStoreFault(GetParam().fault);

  auto store = openFaulty();
  EXPECT_EQ(store->saving(), !GetParam().unsavedAtOpen);
  EXPECT_EQ(store->getInt("Currency"), 1200) << "what the file holds is read";
  EXPECT_EQ(store->getString("Reward"), "skip");
  store->setInt("Currency", 1900);
  store->setInt("Skip", 3);

  EXPECT_FALSE(store->saving());
  EXPECT_THAT(store->saveProblem(), AllOf(HasSubstr("cannot be saved"), HasSubstr(GetParam().cause)));
  EXPECT_THAT(capturedErrors(), ElementsAre(store->saveProblem())) << "said once, with the real cause";
  EXPECT_EQ(store->getInt("Currency"), 1900) << "the game goes on with the value in memory";
  EXPECT_EQ(store->getInt("Skip"), 3);

  store.reset();
  services::setStoreFault(StoreFault::None);
  EXPECT_EQ(readBytes(file()), bytes) << "the file is as it was";
  EXPECT_THAT(namesIn(dir_.path()), testing::Not(testing::Contains(HasSubstr("corrupt"))))
      << "a healthy file is never moved aside";
  EXPECT_EQ(SqlitePreferenceStore::open(file())->getInt("Currency"), 1200);
}

INSTANTIATE_TEST_SUITE_P(Cases, UnwritableStore, testing::ValuesIn(kFaults),
                         [](const testing::TestParamInfo<FaultCase>& caseInfo) { return caseInfo.param.name; });

TEST_F(UnwritableStore, AStoreThatCannotBeMadeRunsInMemory) {
  for (StoreFault fault : {StoreFault::ReadOnlyFolder, StoreFault::DiskFull}) {
    SCOPED_TRACE(static_cast<int>(fault));
    engine::Log::clearCapture();
    fs::remove(file());
    services::setStoreFault(fault);
    auto store = openFaulty();
    store->setInt("Level", 2);
    EXPECT_EQ(store->getInt("Level"), 2);
    EXPECT_FALSE(store->saving());
    EXPECT_THAT(capturedErrors(), ElementsAre(HasSubstr("cannot be saved")));
  }
}

TEST_F(UnwritableStore, WhatWaitedInMemoryIsSavedOnceTheDiskHasRoomAgain) {
  makeHealthyStore();
  auto store = openFaulty();
  services::setStoreFault(StoreFault::DiskFull);
  store->setInt("Currency", 1900);
  EXPECT_FALSE(store->saving());

  services::setStoreFault(StoreFault::None);
  store->setInt("Skip", 3);
  EXPECT_TRUE(store->saving());
  EXPECT_EQ(store->saveProblem(), "");
  store.reset();
  auto reopened = SqlitePreferenceStore::open(file());
  EXPECT_EQ(reopened->getInt("Currency"), 1900);
  EXPECT_EQ(reopened->getInt("Skip"), 3);
}

// The same refusal made for real, where the machine allows it, so that the
// seam is known to stay true to the system: as root the folder's immutable
// flag (which binds root too), as anyone else its permission bits. Skipped
// where neither can be had; the seam's cases above run everywhere.
class ReadOnlyFolderForReal {
 public:
  explicit ReadOnlyFolderForReal(const fs::path& folder) : folder_(folder) {
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    int flags = 0;
    if (fd_ >= 0 && ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
      flags |= FS_IMMUTABLE_FL;
      if (ioctl(fd_, FS_IOC_SETFLAGS, &flags) == 0) how_ = "immutable";
    }
    if (how_.empty() && geteuid() != 0 && ::chmod(folder.c_str(), 0555) == 0) how_ = "permission bits";
  }
  ~ReadOnlyFolderForReal() {
    int flags = 0;
    if (how_ == "immutable" && ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
      flags &= ~FS_IMMUTABLE_FL;
      ioctl(fd_, FS_IOC_SETFLAGS, &flags);
    }
    if (how_ == "permission bits") ::chmod(folder_.c_str(), 0755);
    if (fd_ >= 0) ::close(fd_);
  }
  const std::string& how() const { return how_; }

 private:
  fs::path folder_;
  int fd_ = -1;
  std::string how_;
};

TEST_F(UnwritableStore, AReallyReadOnlyFolderIsTreatedAsTheSeamsIs) {
  makeHealthyStore();
  const std::string bytes = readBytes(file());
  engine::Log::clearCapture();
  {
    ReadOnlyFolderForReal readOnly(dir_.path());
    if (readOnly.how().empty()) GTEST_SKIP() << "this machine lets nobody make a folder read-only here";
    SCOPED_TRACE(readOnly.how());
    auto store = SqlitePreferenceStore::open(file(), {.catalogue = core::catalogueKind});
    EXPECT_FALSE(store->saving());
    EXPECT_EQ(store->getInt("Currency"), 1200);
    store->setInt("Currency", 1900);
    EXPECT_EQ(store->getInt("Currency"), 1900);
    EXPECT_THAT(capturedErrors(), ElementsAre(AllOf(HasSubstr("cannot be saved"), HasSubstr(dir_.path().string()))));
  }
  EXPECT_EQ(readBytes(file()), bytes);
  EXPECT_THAT(namesIn(dir_.path()), ElementsAre("prefs.sqlite3"));
}

}  // namespace
