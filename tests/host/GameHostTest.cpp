// One host sets up every run: its store of each kind is the world's, a scene
// setup that refuses the run stores nothing, the services outlive the world
// that reads them as it ends, recorded links are world events, and the game
// systems are there (or not) as asked.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>

#include "core/PreferenceKeys.h"
#include "engine/ClassWide.h"
#include "engine/Component.h"
#include "engine/Log.h"
#include "host/GameHost.h"

namespace {

namespace fs = std::filesystem;

// A scratch folder of the test's own, gone afterwards.
class HostFolder : public testing::Test {
 protected:
  // The process id and the test's name together keep tests that run at the same time out of each
  // other's folders.
  HostFolder()
      : folder(fs::temp_directory_path() / ("curbside-host-" + std::to_string(::getpid()) + "-" +
                                            testing::UnitTest::GetInstance()->current_test_info()->name())) {
    engine::resetClassWideState();
    engine::Log::setEcho(false);
    engine::Log::clearCapture();
    // Process ids are reused, so a folder left by a run that died could bear this very name; its
    // old store file would be read as this test's own.
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  ~HostFolder() override {
    std::error_code ec;
    // The overload with an error code does not throw on a failed removal; an exception leaving a
    // destructor would end the whole test program.
    fs::remove_all(folder, ec);
  }

  // Reads the level through a store opened afresh on the file, so the answer is what reached the
  // disk and not what a host still had in memory. The callers use it once their host is gone.
  static std::int32_t storedLevel(const fs::path& file) {
    return services::SqlitePreferenceStore::open(file, {.catalogue = core::catalogueKind})
        ->getInt(core::keys::Level.name);
  }

  fs::path folder;
};

using GameHostStore = HostFolder;

TEST_F(GameHostStore, EachKindIsTheWorldsStoreAndKeepsWhatIsWritten) {
  // Declared outside the loop because the host only borrows it by pointer: it must outlive the
  // host, and its value is read after the host has ended.
  services::MemoryPreferenceStore given;
  struct Case {
    host::StoreKind kind;
    const char* what;
  };
  const Case cases[] = {{host::StoreKind::Memory, "memory"},
                        {host::StoreKind::Temporary, "temporary"},
                        {host::StoreKind::File, "file"},
                        {host::StoreKind::Given, "given"}};
  // TMPDIR points the temporary store into the scratch folder, so that its removal can be seen.
  const char* oldTmp = std::getenv("TMPDIR");
  // Copied into a string, since the setenv below may invalidate the pointer that getenv returned.
  const std::optional<std::string> restore = oldTmp ? std::optional<std::string>(oldTmp) : std::nullopt;
  const fs::path temporaries = folder / "tmp";
  fs::create_directories(temporaries);
  ::setenv("TMPDIR", temporaries.c_str(), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every kind is handed this path and the given store, so the checks also show that a kind
    // ignores the options that are not its own.
    const fs::path file = folder / (std::string(c.what) + ".sqlite3");
    {
      // The inner block ends the host before the files are looked at: what must remain and what
      // must be gone is decided by its destruction.
      host::GameHost game(host::HostOptions{
          .store = c.kind, .storePath = file, .givenStore = &given, .gameSystems = false, .scenes = {}});
      EXPECT_EQ(&game.world().service<platform::PreferenceStore>(), &game.store());
      game.store().setInt(core::keys::Level.name, 4);
      EXPECT_EQ(game.world().service<platform::PreferenceStore>().getInt(core::keys::Level.name), 4);
      if (c.kind == host::StoreKind::Given) {
        EXPECT_EQ(&game.store(), &given);
      }
      // What counts is the kind asked for, not the type of the store: the given store is a
      // MemoryPreferenceStore too, yet memoryStore() throws for it.
      if (c.kind == host::StoreKind::Memory) {
        EXPECT_EQ(&game.store(), &game.memoryStore());
      } else {
        EXPECT_THROW(game.memoryStore(), engine::ProgrammerError);
      }
      if (c.kind == host::StoreKind::Temporary) {
        EXPECT_FALSE(fs::is_empty(temporaries)) << "the store is on disk";
      }
    }
    EXPECT_EQ(fs::exists(file), c.kind == host::StoreKind::File);
    if (c.kind == host::StoreKind::File) {
      EXPECT_EQ(storedLevel(file), 4) << "written through to the file";
    }
    if (c.kind == host::StoreKind::Given) {
      EXPECT_EQ(given.getInt(core::keys::Level.name), 4);
    }
    EXPECT_TRUE(fs::is_empty(temporaries)) << "a temporary store goes with its host";
  }
  // A TMPDIR that was not set before is unset again rather than left empty, so later tests in this
  // process see the environment as it was.
  if (restore)
    ::setenv("TMPDIR", restore->c_str(), 1);
  else
    ::unsetenv("TMPDIR");
}

TEST_F(GameHostStore, ASceneSetupThatRefusesTheRunStoresNothing) {
  const fs::path file = folder / "prefs.sqlite3";
  // Set just before the throw, so the test can tell a refusal by the scene setup from a host that
  // failed earlier and never called it.
  bool setUp = false;
  auto refuse = [&](engine::World&) {
    setUp = true;
    throw std::runtime_error("no scene 9");
  };
  EXPECT_THROW(host::GameHost(host::HostOptions{.store = host::StoreKind::File, .storePath = file, .scenes = refuse}),
               std::runtime_error);
  EXPECT_TRUE(setUp);
  EXPECT_FALSE(fs::exists(file)) << "the store opens only after the scenes are set up";
}

// File is given no storePath and Given no givenStore; each is refused in the constructor.
TEST_F(GameHostStore, AStoreOfAKindWithoutWhatItNeedsIsAProgrammersError) {
  EXPECT_THROW(host::GameHost(host::HostOptions{.store = host::StoreKind::File, .scenes = {}}),
               engine::ProgrammerError);
  EXPECT_THROW(host::GameHost(host::HostOptions{.store = host::StoreKind::Given, .scenes = {}}),
               engine::ProgrammerError);
}

// Writes to the store and the analytics as the world takes it apart.
struct WritesOnItsWayOut : engine::Component {
  // Runs while the host is being destroyed, so both services must still answer then. If the host
  // let go of its store or analytics before its world, these calls would reach objects already
  // gone.
  ~WritesOnItsWayOut() override {
    world().service<platform::PreferenceStore>().setInt(core::keys::Level.name, 7);
    world().service<platform::Analytics>().levelFail(7);
  }
};

TEST_F(GameHostStore, TheServicesOutliveTheWorldThatReadsThem) {
  const fs::path file = folder / "prefs.sqlite3";
  const fs::path analytics = folder / "analytics.jsonl";
  {
    host::GameHost game(
        host::HostOptions{.store = host::StoreKind::File, .storePath = file, .analyticsFile = analytics, .scenes = {}});
    // Nothing else in the test writes level 7 or a level_fail, so finding them in the files proves
    // that the destructor's calls got through.
    game.world().createObject("Last").addComponent<WritesOnItsWayOut>();
  }
  EXPECT_EQ(storedLevel(file), 7);
  std::ifstream in(analytics);
  const std::string lines(std::istreambuf_iterator<char>(in), {});
  EXPECT_THAT(lines, testing::HasSubstr("level_fail"));
}

TEST(GameHostBrowser, RecordedLinksAreWorldEventsAndOnlyThoseTheGameWouldOpen) {
  struct Case {
    const char* url;
    bool opened;
  };
  const Case cases[] = {{"https://example.org/a?b=c", true},
                        {"mailto:someone@example.org", true},
                        {"file:///etc/passwd", false},
                        {"javascript:alert(1)", false}};
  host::GameHost game(host::HostOptions{.gameSystems = false, .scenes = {}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    // The events pile up over the cases, as one host serves them all, so each case is measured
    // against the count just before it: one more for a link that opens, none for one refused.
    const std::size_t before = game.world().events().size();
    EXPECT_EQ(game.world().service<platform::Browser>().open(c.url), c.opened);
    // Fatal on a mismatch, because back() on an empty list would be undefined.
    ASSERT_EQ(game.world().events().size(), before + (c.opened ? 1 : 0));
    if (c.opened) {
      EXPECT_EQ(game.world().events().back().what, std::string("open=") + c.url);
    }
  }
}

// Starts from a host without systems so that both states are seen on the same world: the lookups
// give null and systems() throws, then the same lookups give the parts of the set that was added.
TEST(GameHostSystems, TheGameSystemsAreTheWorldsServicesWhenAskedFor) {
  host::GameHost bare(host::HostOptions{.gameSystems = false, .windowSize = {640, 360}, .scenes = {}});
  EXPECT_FALSE(bare.hasGameSystems());
  EXPECT_EQ(bare.world().findService<engine::InputState>(), nullptr);
  EXPECT_EQ(bare.world().findService<engine::physics::PhysicsWorld>(), nullptr);
  EXPECT_EQ(bare.world().findService<engine::AudioSystem>(), nullptr);
  EXPECT_EQ(bare.world().findService<const engine::UiDrawList>(), nullptr);
  EXPECT_THROW(bare.systems(), engine::ProgrammerError);

  host::GameSystems& added = bare.addGameSystems();
  // A second call hands back the set already there, so references such as `added` stay good.
  EXPECT_EQ(&bare.addGameSystems(), &added) << "one set of systems";
  EXPECT_EQ(bare.world().findService<engine::InputState>(), &added.input);
  EXPECT_EQ(bare.world().findService<engine::physics::PhysicsWorld>(), &added.physics);
  EXPECT_EQ(bare.world().findService<engine::AudioSystem>(), &added.audio);
  EXPECT_EQ(bare.world().findService<const engine::UiDrawList>(), &added.ui.drawList());
  // The window size was given to the constructor, before there was an input state; it must still
  // reach systems added later.
  EXPECT_EQ(added.input.windowSize, glm::vec2(640, 360));
  EXPECT_NE(added.audio.silentDevice(), nullptr) << "headless by default";
  // Taken before the frame, so that the comparison shows mixing done by that one frame and not by
  // the setup.
  const std::int64_t mixed = added.audio.silentDevice()->framesMixed();
  bare.world().frame();
  EXPECT_GT(added.audio.silentDevice()->framesMixed(), mixed) << "the audio system runs in the frame";
}

TEST(GameHostSeed, TheWorldDrawsFromTheSeedItWasGiven) {
  // Builds a new host for each call, so the four draws are the first its world makes. The wide
  // range makes it very unlikely that two seeds agree on all four by chance.
  auto firstDraws = [](std::uint32_t seed) {
    host::GameHost game(host::HostOptions{.seed = seed, .gameSystems = false, .scenes = {}});
    std::vector<std::int32_t> out;
    for (int i = 0; i < 4; ++i) out.push_back(game.world().random().range(0, 1000000));
    return out;
  };
  EXPECT_EQ(firstDraws(7), firstDraws(7));
  EXPECT_NE(firstDraws(7), firstDraws(8));
}

TEST(GameHostScenes, TheGamesScenesUnlessTheCallerGivesItsOwn) {
  // `scenes` is left out here, not set to {}: only then are the game's two scenes set up, with
  // "Game" at index 1.
  host::GameHost game(host::HostOptions{.gameSystems = false});
  EXPECT_EQ(game.world().sceneCount(), 2);
  EXPECT_EQ(game.world().sceneIndex("Game"), std::optional<int>(1));
  // The caller's setup replaces the game's scenes and does not add to them, hence one scene and
  // not three.
  host::GameHost own(
      host::HostOptions{.gameSystems = false, .scenes = [](engine::World& w) { w.addScene("Only", {}); }});
  EXPECT_EQ(own.world().sceneCount(), 1);
}

}  // namespace
