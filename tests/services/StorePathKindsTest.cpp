// What the store does with each kind of thing it may find at its path: a
// regular file it uses (or moves aside when damaged); anything else it
// refuses, naming the path, and leaves exactly where and as it was, since a
// folder or a FIFO given as the store (the game's own data folder, say) holds
// the player's things, not a damaged store.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <cstring>
#include <map>

#include "engine/Log.h"
#include "services/SqlitePreferenceStore.h"
#include "support/StoreTestSupport.h"

namespace {

namespace fs = std::filesystem;
using services::SqlitePreferenceStore;
using testing::HasSubstr;
using testsupport::namesIn;
using testsupport::readBytes;
using testsupport::writeBytes;

void makeFolderWithANote(const fs::path& path) {
  fs::create_directory(path);
  writeBytes(path / "note.txt", "kept");
}

void makeSocket(const fs::path& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(path.string().size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, path.c_str());
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  close(fd);  // the socket file stays
}

struct PathCase {
  const char* name;
  // Puts the thing at `path`; `beside` is a folder next to it for a link's target.
  void (*make)(const fs::path& path, const fs::path& beside);
  const char* named;  // what the refusal calls it
};

const PathCase kRefused[] = {
    {"a_folder", [](const fs::path& p, const fs::path&) { makeFolderWithANote(p); }, "a folder"},
    {"a_fifo", [](const fs::path& p, const fs::path&) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, "a FIFO"},
    {"a_socket", [](const fs::path& p, const fs::path&) { makeSocket(p); }, "a socket"},
    {"a_link_to_a_folder",
     [](const fs::path& p, const fs::path& beside) {
       makeFolderWithANote(beside / "elsewhere");
       fs::create_symlink(beside / "elsewhere", p);
     },
     "a link to a folder"},
    {"a_link_to_nothing", [](const fs::path& p, const fs::path& beside) { fs::create_symlink(beside / "gone", p); },
     "points nowhere"},
    {"a_link_to_a_damaged_file",
     [](const fs::path& p, const fs::path& beside) {
       writeBytes(beside / "target", std::string(3000, 'x'));
       fs::create_symlink(beside / "target", p);
     },
     "link to a file that cannot be used"},
};

void PrintTo(const PathCase& c, std::ostream* out) { *out << c.name; }

class StorePath : public testing::TestWithParam<PathCase> {
 protected:
  void SetUp() override {
    engine::Log::setEcho(false);
    engine::Log::clearCapture();
    fs::create_directory(dir_.path() / "beside");
  }
  fs::path file() const { return dir_.path() / "prefs.sqlite3"; }
  fs::path beside() const { return dir_.path() / "beside"; }

  testsupport::TempDir dir_;
};

// Everything under a folder, with the bytes of its regular files and the
// targets of its links: what must not change.
std::map<std::string, std::string> snapshot(const fs::path& folder) {
  std::map<std::string, std::string> out;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const fs::path relative = fs::relative(entry.path(), folder);
    const fs::file_status status = entry.symlink_status();
    if (fs::is_symlink(status))
      out[relative.string()] = "link to " + fs::read_symlink(entry.path()).string();
    else if (fs::is_regular_file(status))
      out[relative.string()] = readBytes(entry.path());
    else
      out[relative.string()] = std::to_string(static_cast<int>(status.type()));
  }
  return out;
}

TEST_P(StorePath, ThatIsNotAFileIsRefusedByNameAndLeftAsItWas) {
  GetParam().make(file(), beside());
  ASSERT_FALSE(HasFailure());
  const auto before = snapshot(dir_.path());

  try {
    SqlitePreferenceStore::open(file());
    FAIL() << "opened a store at " << GetParam().name;
  } catch (const std::runtime_error& error) {
    EXPECT_THAT(error.what(), HasSubstr(file().string()));
    EXPECT_THAT(error.what(), HasSubstr(GetParam().named));
  }
  EXPECT_EQ(snapshot(dir_.path()), before) << "nothing moved, made or changed";
}

INSTANTIATE_TEST_SUITE_P(Cases, StorePath, testing::ValuesIn(kRefused),
                         [](const testing::TestParamInfo<PathCase>& caseInfo) { return caseInfo.param.name; });

TEST_F(StorePath, ALinkToAHealthyFileIsUsedThroughTheLink) {
  SqlitePreferenceStore::open(beside() / "real.sqlite3")->setInt("Currency", 70);
  fs::create_symlink(beside() / "real.sqlite3", file());
  auto store = SqlitePreferenceStore::open(file());
  EXPECT_EQ(store->getInt("Currency"), 70);
  store->setInt("Currency", 71);
  store.reset();
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(file())));
  EXPECT_EQ(SqlitePreferenceStore::open(beside() / "real.sqlite3")->getInt("Currency"), 71);
  EXPECT_THAT(namesIn(dir_.path()), testing::Not(testing::Contains(HasSubstr("corrupt"))));
}

}  // namespace
