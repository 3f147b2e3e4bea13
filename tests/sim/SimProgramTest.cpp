// The simulator as a program: its command line, exit statuses and report.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <sys/wait.h>

#include <stb_image.h>

#include "sim/ReportJson.h"
#include "support/RunProgram.h"

namespace {

using testing::HasSubstr;

using Result = testing_support::ProgramResult;

// The pieces are joined into one command string, and tests below rely on shell syntax inside args:
// '' for an empty value, quotes around a call with parentheses, and $(printf ...) for raw bytes.
Result runProgram(const std::string& program, const std::string& args) {
  return testing_support::runCommand(program + " " + args);
}

Result sim(const std::string& args) { return runProgram(CURBSIDE_SIM_PATH, args); }

// The whole of standard output is parsed as one JSON document, so check the status first: a
// refused run prints nothing there, and there is no report to read.
sim::ReportJson report(const Result& r) { return sim::ReportJson::parse(r.out); }

TEST(SimProgram, ReportsFramesAndStoredKeys) {
  const Result r = sim("run --set Skip=2 --frames 3");
  ASSERT_EQ(r.status, 0) << r.err;
  const sim::ReportJson j = report(r);
  EXPECT_EQ(j["frames"], 3);
  // A new player: the first-run defaults and the on-screen buttons as the
  // consent screen comes in, the sound's first volumes with the game music
  // switched on, and from the menu's economy a full start of energy at once.
  // No ad network has started, so no ad wait is written.
  EXPECT_EQ(j["prefs"], sim::ReportJson({{"Skip", 2},
                                         {"ControlSelected", 1},
                                         {"FirstRun", 1},
                                         {"gMusic", 1},
                                         {"Rewards", 1},
                                         {"EnergyValue", 8},
                                         {"SVolume", 0.5f},
                                         {"FXVolume", 1.0f},
                                         {"GVolume", 1.0f}}));
  EXPECT_EQ(j["scene"], 0);
  EXPECT_EQ(j["timeScale"], 1.0f);
  // The opening scene is an event too, logged at frame 0, ahead of the first counted frame.
  EXPECT_EQ(j["events"][0], sim::ReportJson({{"frame", 0}, {"what", "scene=0"}}));
  EXPECT_EQ(j["texts"]["Canvas/PrivacyPanel/Ribbon/Title"], "PRIVACY") << "texts by path";
  EXPECT_EQ(j["audioPaused"], false);
  // The whole array is compared, so a second sound started within the three frames would fail here
  // as well as a missing one.
  EXPECT_EQ(j["sounds"],
            sim::ReportJson::array({sim::ReportJson(
                {{"frame", 1}, {"source", "UI_AudioManager/Music"}, {"clip", "MenuMusic"}, {"loop", true}})}))
      << "the menu music, from the first frame";
  EXPECT_EQ(j["analytics"], sim::ReportJson::array()) << "no level has started";
}

TEST(SimProgram, KindsComeFromTheCatalogueAndFloatsPrintShortest) {
  // SVolume, Reward and Car6 are given in the same key=value form; whether the value is a number
  // or text is decided by the key. Two seconds make 120 frames at 60 a second.
  const Result r = sim("run --scene 1 --set Level=1 --seconds 2 --set SVolume=0.0001 --set Reward=car6 --set Car6=1");
  ASSERT_EQ(r.status, 0) << r.err;
  // This looks at the raw output because parsing would hide the spelling: 0.0001f widened to a
  // double would print as 0.00009999999747378752, and that parses to nearly the same number.
  EXPECT_THAT(r.out, HasSubstr("\"SVolume\": 0.0001"));
  const sim::ReportJson j = report(r);
  EXPECT_EQ(j["frames"], 120);
  EXPECT_EQ(j["scene"], 1);
  EXPECT_EQ(j["prefs"]["Reward"], "car6");
  EXPECT_EQ(j["prefs"]["Car6"], 1);
  EXPECT_EQ(j["unscaledTime"], 2.0f);
}

TEST(SimProgram, AFreshStoreAsksForConsentAndGivenItOpensTheMenuThreeSecondsLater) {
  // Consent given at frame 60: the main menu is called in at 3 s, frame 240,
  // and comes in after its own 1 s wait.
  const Result before = sim("run --call 60:GDPRCompliance.ConsentGiven --frames 239");
  // The two runs stand on either side of frame 240 (60 + 3 * 60): one ends a frame short, the
  // other a frame past it. A delay that drifts by two frames or more, either way, fails one of
  // them.
  const Result after = sim("run --call 60:GDPRCompliance.ConsentGiven --frames 241");
  ASSERT_EQ(after.status, 0) << after.err;
  EXPECT_FALSE(report(before)["texts"].contains("Canvas/MainPanel/Play/Label"));
  const sim::ReportJson j = report(after);
  EXPECT_EQ(j["texts"]["Canvas/MainPanel/Play/Label"], "PLAY");
  EXPECT_FALSE(j["texts"].contains("Canvas/PrivacyPanel/Agree/Label")) << "the consent screen has gone";
  // Keys are checked one by one, so other stored keys don't matter here. The first entry spells
  // out the pair type because the bare braces after it have no type of their own and take that
  // one.
  for (const auto& [key, value] : {std::pair<const char*, sim::ReportJson>{"Skip", 2},
                                   {"ControlSelected", 1},
                                   {"SVolume", 0.5f},
                                   {"FXVolume", 1.0f},
                                   {"Rewards", 1},
                                   {"Privacy", 1}})
    EXPECT_EQ(j["prefs"][key], value) << key;
}

TEST(SimProgram, AnOptedOutPlayerLeavesNoRecordOfTheLevelsTheyPlay) {
  // The two runs differ only in AnalyticsOptOut. The second is the control: it shows that five
  // frames are enough for a level start to be recorded, so the empty list in the first is due to
  // the opt-out and not to a run that was too short.
  const Result kept = sim("run --scene 1 --set Level=1 --set AnalyticsOptOut=1 --frames 5");
  ASSERT_EQ(kept.status, 0) << kept.err;
  EXPECT_EQ(report(kept)["analytics"], sim::ReportJson::array());
  const Result shared = sim("run --scene 1 --set Level=1 --frames 5");
  ASSERT_EQ(shared.status, 0) << shared.err;
  EXPECT_FALSE(report(shared)["analytics"].empty()) << "the level's start is kept for a player who shares";
}

TEST(SimProgram, AStoreFileKeepsItsValuesAcrossRuns) {
  // The process id keeps test processes running side by side out of each other's folder. Clearing
  // it first matters because ids are reused and a crashed run may have left a store behind.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("curbside-sim-store-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  // Neither the folder nor "nested" exists at this point, so the first run has to make both before
  // it can create the store.
  const std::string file = (dir / "nested" / "prefs.sqlite3").string();
  const Result first = sim("run --prefs " + file + " --set Privacy=1 --set Currency=1500 --set Level=4");
  ASSERT_EQ(first.status, 0) << first.err;
  // No --set this time: the values of Currency and Level checked below can only have come from the
  // file.
  const Result again = sim("run --prefs " + file);
  ASSERT_EQ(again.status, 0) << again.err;
  // Comparing all the prefs also requires that the second start-up adds no key and changes none.
  EXPECT_EQ(report(again)["prefs"], report(first)["prefs"]) << "the second run finds what the first left";
  EXPECT_EQ(report(again)["prefs"]["Currency"], 1500);
  EXPECT_EQ(report(again)["prefs"]["Level"], 4);
  std::filesystem::remove_all(dir);
}

TEST(SimProgram, DrivesTheChosenCarOnTheChosenLevel) {
  // A drive is a frame, a colon and three numbers. Here the first number pushes the car forward at
  // 1 and backward at -1, from the named frame on. PlayerCar is the car's index as it stands,
  // counted from 0.
  const Result r = sim("run --scene 1 --set Level=1 --set PlayerCar=3 --drive 0:1,0,0 --frames 120");
  ASSERT_EQ(r.status, 0) << r.err;
  const sim::ReportJson car = report(r)["car"];
  EXPECT_EQ(car["index"], 3);
  EXPECT_EQ(car["name"], "Courier");
  EXPECT_GT(car["position"][2].get<float>(), -22.0f) << "from level 1's start at z = -25, forward is +Z";
  EXPECT_GT(car["speed"].get<float>(), 3.0f);
  // Forward for 60 frames, then backward for the remaining 180. Speed is signed, so the car has to
  // lose its forward speed and gather some in reverse before it reads below -0.5; if the first
  // drive stayed in force it would be positive.
  const Result back = sim("run --scene 1 --set Level=1 --drive 0:1,0,0 --drive 60:-1,0,0 --frames 240");
  ASSERT_EQ(back.status, 0) << back.err;
  EXPECT_LT(report(back)["car"]["speed"].get<float>(), -0.5f) << "the later drive takes over at its frame";
  // The menu's showroom cars are on show, not driven: the report has no car there.
  const Result menu = sim("run --scene 0 --frames 2");
  ASSERT_EQ(menu.status, 0) << menu.err;
  EXPECT_FALSE(report(menu).contains("car"));
}

TEST(SimProgram, ReportsTheLevelStartUp) {
  // Chance and Pause are stored beforehand with values that the checks below can tell from a fresh
  // store's.
  const Result r = sim("run --scene 1 --set Level=3 --set PlayerCar=2 --set Chance=2 --set Pause=1 --frames 70");
  ASSERT_EQ(r.status, 0) << r.err;
  const sim::ReportJson j = report(r);
  EXPECT_EQ(j["fields"]["GameManager.noOfChances"], 2);
  EXPECT_EQ(j["fields"]["GameManager.levelFail"], false);
  // Levels are numbered from 1 but listed from 0, so Level=3 is entry 2. PlayerCar needs no such
  // shift.
  EXPECT_EQ(j["fields"]["GameManager.levels"][2]["active"], true);
  EXPECT_EQ(j["fields"]["GameManager.levels"][0]["active"], false);
  // Pause went in as 1, so reading 0 shows that starting a level clears it, which an unset key
  // could not show.
  EXPECT_EQ(j["prefs"]["Pause"], 0);
  EXPECT_EQ(j["texts"]["Canvas/InfoPanel/Text"], "Now Practice is Over. If you get hit, You will lose the level");
  // The full list is compared: one start, at frame 1, and nothing more in the following 69 frames.
  EXPECT_EQ(j["analytics"],
            sim::ReportJson::parse(R"([{"frame": 1, "event": "level_start", "level": 3, "data": {}}])"));
  EXPECT_EQ(j["car"]["index"], 2);
  // No drive or key is given, so the car should stay at the start point of its level. The
  // tolerance leaves room for settling on its wheels, but a car that drops, slides or is pushed by
  // more than 0.05 on an axis fails.
  for (int axis = 0; axis < 3; ++axis)
    EXPECT_NEAR(j["fields"]["GameManager.level_startPoints"][2]["position"][axis].get<float>(),
                j["car"]["position"][axis].get<float>(), 0.05f)
        << "the car rests where it was put";
}

// The game's content in a folder of its own, so that a test may break it.
class AssetsCopy {
 public:
  // Members are initialised before the body runs, so path is ready here although it is declared
  // below. The old folder must go first, because a copy without an overwrite option fails on a
  // file that already exists.
  AssetsCopy() {
    std::filesystem::remove_all(path);
    std::filesystem::copy(CURBSIDE_SOURCE_ASSETS, path, std::filesystem::copy_options::recursive);
  }
  // Removal sits in the destructor so that it also happens when a failed ASSERT returns from the
  // test early.
  ~AssetsCopy() { std::filesystem::remove_all(path); }
  // The name depends on the process id alone. Two live copies in one process would share the
  // folder, and the second would wipe the first, so keep to one at a time.
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("curbside-assets-" + std::to_string(::getpid()));
};

TEST(SimProgram, ALevelThatCannotBeBuiltDoesNotStart) {
  AssetsCopy assets;
  std::filesystem::remove(assets.path / "levels" / "level01.json");
  // The variable is set as a prefix of the command, so it holds for this one run and the test
  // process's own environment is left alone.
  const Result r = testing_support::runCommand("CURBSIDE_ASSETS=" + assets.path.string() + " " + CURBSIDE_SIM_PATH +
                                               " run --scene 1 --set Level=1");
  // Status 1 is a failure to start; status 2 is kept for arguments that are refused.
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.err, HasSubstr("level 1 cannot start"));
  EXPECT_THAT(r.err, HasSubstr("level01.json"));
  // This run uses the ordinary assets and a store with no Level, which reads as 0. The arguments
  // are well formed, so it ends with 1 and not 2.
  const Result never = sim("run --scene 1");
  EXPECT_EQ(never.status, 1) << "no level stored";
  EXPECT_THAT(never.err, HasSubstr("Level holds 0"));
}

TEST(SimProgram, WritesAScreenshotOfTheFrameAsked) {
  const std::filesystem::path png =
      std::filesystem::temp_directory_path() / ("curbside-shot-" + std::to_string(::getpid()) + ".png");
  // Privacy=1 is the value that giving consent stores, so the run goes to the main menu instead of
  // the consent screen. By frame 299 that menu has had almost five seconds to come in.
  const Result r = sim("run --set Privacy=1 --frames 300 --size 320x180 --screenshot 299:" + png.string());
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_TRUE(std::filesystem::exists(png));
  std::ifstream in(png, std::ios::binary);
  char magic[8] = {};
  in.read(magic, 8);
  // A PNG file begins with one non-text byte and then the letters, hence magic + 1. The buffer
  // starts zeroed, so a file shorter than eight bytes fails the comparison instead of comparing
  // leftovers.
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");
  EXPECT_GT(std::filesystem::file_size(png), 1000u) << "a picture, not an empty frame";
  // The main menu has come in on the left, its PLAY green; the sky above the showroom is dark.
  int w = 0, h = 0, n = 0;
  // The last argument asks for three channels whatever the file holds, which fixes the step
  // between pixels at 3 bytes; n receives the file's own channel count and is not needed.
  unsigned char* pixels = stbi_load(png.c_str(), &w, &h, &n, 3);
  ASSERT_NE(pixels, nullptr);
  // These stop the test on a wrong size, because the sample points below are fixed and could lie
  // outside a smaller picture.
  ASSERT_EQ(w, 320);
  ASSERT_EQ(h, 180);
  // Rows run from the top, three bytes a pixel. The PLAY sample at (24, 66) starts at byte 3 * (66
  // * 320 + 24) = 63432.
  auto at = [&](int x, int y) { return pixels + 3 * (y * w + x); };
  const unsigned char* play = at(24, 66);
  const unsigned char* sky = at(300, 20);
  EXPECT_GT(play[1], 150) << "green where PLAY is";
  // White or light grey would pass the check above as well; green has to stand clear of red by
  // more than 50.
  EXPECT_GT(play[1], play[0] + 50);
  EXPECT_LT(sky[1], 80) << "dark above the showroom";
  stbi_image_free(pixels);
  std::filesystem::remove(png);
}

// A store file's bytes, or nullopt when there is no file.
std::optional<std::string> fileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // A missing file gives nullopt, while an empty one gives an empty string, so a store that was
  // created but left empty is not mistaken for one that was never made.
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(SimProgram, BadArgumentsExitTwoWithOneLineNamingThemAndLeaveTheStoreAlone) {
  // Each pair holds the arguments and a piece of text that the error must contain. The arguments
  // begin with "run", which the loop below cuts off by its length of three; the exception is the
  // last case, which is empty. A new case must keep to that form.
  const std::pair<const char*, const char*> cases[] = {
      {"run --bogus", "--bogus"},
      {"run --set Skp=2", "Skp"},
      {"run --set skip=2", "skip"},
      {"run --set Skip=two", "Skip=two"},
      {"run --set Skip=99999999999", "Skip=99999999999"},
      {"run --set SVolume=loud", "SVolume=loud"},
      {"run --set SVolume=nan", "SVolume=nan"},
      {"run --set SVolume=inf", "SVolume=inf"},
      {"run --set SVolume=-inf", "SVolume=-inf"},
      {"run --set Skip", "Skip"},
      {"run --set Skip=1 Level=2", "Level=2"},
      {"run --frames -1", "--frames"},
      {"run --frames 99999999999999999999",
       "--frames 99999999999999999999: give a number of frames from 0 to 9223372036854775807"},
      {"run --frames 10 --seconds 1", "--seconds"},
      {"run --seconds nan", "--seconds nan"},
      {"run --seconds 1e300", "--seconds 1e300: give a number of seconds from 0 to 100000000000000"},
      {"run --seconds -2", "--seconds -2"},
      {"run --call 3:Nobody.Home", "Nobody"},
      {"run --call x:Nobody.Home", "x:Nobody.Home"},
      {"run --until finish", "finish"},
      {"run --until scene=7", "--until scene=7"},
      {"run --until scene=-1", "--until scene=-1"},
      {"run --drive 3:2,0,0", "--drive 3:2,0,0"},
      {"run --drive 1:nan,0,0", "--drive 1:nan,0,0"},
      {"run --drive 1:0,0,inf", "--drive 1:0,0,inf"},
      {"run --drive 3:1,0", "--drive 3:1,0"},
      {"run --drive fast", "--drive fast"},
      {"run --scene 1 --set Level=1 --autopilot --drive 0:1,0,0", "--autopilot with --drive"},
      {"run --key 1:Bogus", "Bogus"},
      {"run --key 0:Up", "--key 0:Up"},
      {"run --key 1:Up:0", "--key 1:Up:0"},
      {"run --key Up", "--key Up"},
      {"run --screenshot 1:/nonexistent/shot.png", "/nonexistent"},
      {"run --screenshot 1:/etc/hostname/shot.png", "/etc/hostname"},
      {"run --screenshot shot.png", "--screenshot shot.png"},
      {"run --frames 3 --screenshot 4:/tmp/shot.png", "--screenshot 4:/tmp/shot.png"},
      {"run --size 10", "--size 10"},
      {"run --size 100x100junk", "--size 100x100junk"},
      {"run --size 0x100", "--size 0x100"},
      {"run --scene 9", "--scene 9"},
      {"run --scene one", "--scene one"},
      {"run --seed -1", "--seed -1"},
      {"run --prefs ''", "--prefs"},
      {"run --scene 0 --scene 1", "--scene"},
      {"run --frames 1 --frames 2", "--frames"},
      {"run --seconds 1 --seconds 2", "--seconds"},
      {"run --seed 1 --seed 2", "--seed"},
      {"run --until fail --until complete", "--until"},
      {"run --size 10x10 --size 20x20", "--size"},
      {"run --autopilot --autopilot", "--autopilot"},
      {"run --set --frames 3", "--set"},
      {"run --until --frames 3", "--until"},
      {"run --frames", "--frames"},
      {"", "subcommand"},
  };
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("curbside-sim-refused-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::filesystem::path absent = dir / "absent.sqlite3", kept = dir / "kept.sqlite3";
  // A valid run makes the kept store with Level 4 and proves that the form of command used below
  // works. Its bytes then serve as the reference for every refused run.
  ASSERT_EQ(sim("run --prefs " + kept.string() + " --set Level=4").status, 0);
  const std::optional<std::string> keptBytes = fileBytes(kept);
  ASSERT_TRUE(keptBytes);
  // A refusal is status 2, an error naming the culprit, exactly one line of it, and nothing on
  // standard output, so a caller that reads the report can't mistake a refusal for one.
  auto expectRefused = [](const Result& r, const char* named) {
    EXPECT_EQ(r.status, 2);
    EXPECT_THAT(r.err, HasSubstr(named));
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_TRUE(r.out.empty());
  };
  for (const auto& [args, named] : cases) {
    SCOPED_TRACE(args);
    expectRefused(sim(args), named);
    // With a store named before the bad option, and a value for it: nothing
    // is written to it, nor is it made.
    const std::string rest = std::string(args).substr(std::min<std::size_t>(3, std::strlen(args)));
    // Left out are the case that brings its own --prefs, which would name two stores, and the
    // empty one: with no bad option left to append, the command would be valid and would write to
    // the store.
    if (std::string_view(args).find("--prefs") != std::string_view::npos || rest.empty()) continue;
    for (const std::filesystem::path& store : {absent, kept}) {
      // The good options come first, so a program that applied them while still reading its
      // arguments would be caught. Level=9 differs from the stored 4, so a write that got through
      // would show. For "run --frames -1" the tail added is " --frames -1".
      expectRefused(sim("run --prefs " + store.string() + " --set Level=9" + rest), named);
      EXPECT_EQ(fileBytes(store), store == kept ? keptBytes : std::nullopt) << store;
    }
    // The one entry allowed is the kept store. This also catches side files, such as a journal
    // that SQLite can put next to a database.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1) << "no other file made beside the store";
  }
  std::filesystem::remove_all(dir);
}

TEST(SimProgram, AStopSignalEndsTheRunWithItsTemporaryStoreRemoved) {
  for (const int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal);
    // The child gets a temporary folder of its own, so anything it leaves behind can be seen by
    // checking that the folder is empty.
    const std::filesystem::path tmp =
        std::filesystem::temp_directory_path() / ("curbside-sim-signal-" + std::to_string(::getpid()));
    std::filesystem::remove_all(tmp);
    std::filesystem::create_directories(tmp);
    // The test forks by itself because it needs the process id to send the signal to and the raw
    // wait status afterwards. With execl the child becomes the simulator directly, with no shell
    // in between to receive the signal instead.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::setenv("TMPDIR", tmp.c_str(), 1);
      // The child's standard output is of no interest here. The frame count that follows is huge
      // so that the run is still going when the signal arrives, and the exit with 127 is reached
      // only if the program could not be started.
      std::freopen("/dev/null", "w", stdout);
      ::execl(CURBSIDE_SIM_PATH, CURBSIDE_SIM_PATH, "run", "--frames", "100000000", nullptr);
      ::_exit(127);
    }
    // Wait until the run's store exists, then stop it.
    auto storeMade = [&tmp] {
      std::error_code ec;  // the run's files come and go as it starts
      // The error-code forms, increment(ec) included, keep a folder that vanishes during the walk
      // from throwing. The walk then ends with false, and the loop below looks again.
      for (auto it = std::filesystem::recursive_directory_iterator(tmp, ec);
           !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->path().filename() == "prefs.sqlite3") return true;
      return false;
    };
    for (int i = 0; i < 2000 && !storeMade(); ++i) ::usleep(10000);  // up to 20 s, for the sanitizer build
    // Looking once more turns a wait that ran out into a failure. It is an EXPECT so that the test
    // goes on to stop and reap the child instead of leaving it running.
    EXPECT_TRUE(storeMade());
    ::kill(child, signal);
    int raw = 0;
    // Waiting has to come before the folder is checked: until the child has ended, its clean-up
    // may still be under way.
    ASSERT_EQ(::waitpid(child, &raw, 0), child);
    // A program that caught the signal, cleaned up and called exit would not count as signalled.
    // It has to remove its store and then still die of the same signal.
    EXPECT_TRUE(WIFSIGNALED(raw) && WTERMSIG(raw) == signal) << "ended by the signal, as its caller expects";
    EXPECT_TRUE(std::filesystem::is_empty(tmp)) << "the temporary store is gone";
    std::filesystem::remove_all(tmp);
  }
}

TEST(SimProgram, AnUnusableTemporaryFolderIsAFailureToStartNamingIt) {
  const Result r =
      testing_support::runCommand(std::string("TMPDIR=/nonexistent/curbside ") + CURBSIDE_SIM_PATH + " run");
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.err, HasSubstr("/nonexistent/curbside"));
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

// The doubled backslashes leave octal escapes for the shell's printf, which turns them into the
// raw bytes. This way the bad bytes reach the program through its real command line.
TEST(SimProgram, StoredTextAndLogLinesThatAreNotUtf8AreReportedWithReplacementCharacters) {
  // \377 and \303( are not UTF-8. The menu has no live GameManager, so the
  // call's log line quotes its argument as given.
  const Result r =
      sim("run --set \"Reward=$(printf 'car\\377\\303(')\" --call \"$(printf '1:GameManager.OpenURL(x\\376)')\"");
  ASSERT_EQ(r.status, 0) << r.err;
  const sim::ReportJson j = report(r);
  // One replacement for each bad byte: \377 can't occur in UTF-8 at all, and \303 opens a two-byte
  // sequence that "(" does not continue. The "(" itself must survive.
  EXPECT_EQ(j["prefs"]["Reward"], "car\uFFFD\uFFFD(");
  // The menu's start-up adds its own line after the call's.
  ASSERT_GE(j["log"].size(), 1u);
  EXPECT_THAT(j["log"][0]["text"].get<std::string>(), HasSubstr("OpenURL(x\uFFFD)"));
}

TEST(SimProgram, TheArrowKeysDriveTheCar) {
  // Up is held for 60 frames from frame 1, and the car then has about as long again without a key.
  // Passing z = -22 means more than 3 units covered.
  const Result r = sim("run --scene 1 --set Level=1 --key 1:Up:60 --frames 120");
  ASSERT_EQ(r.status, 0) << r.err;
  const sim::ReportJson j = report(r);
  EXPECT_GT(j["car"]["position"][2].get<float>(), -22.0f) << "from level 1's start at z = -25, forward is +Z";
  // The car faces +Z here, so a camera behind it has the smaller z.
  EXPECT_LT(j["camera"]["position"][2].get<float>(), j["car"]["position"][2].get<float>())
      << "the camera follows behind";
  const Result reverse = sim("run --scene 1 --set Level=1 --key 1:Down:60 --frames 120");
  ASSERT_EQ(reverse.status, 0) << reverse.err;
  // Half a unit behind the start, so that mere settling does not pass for reversing.
  EXPECT_LT(report(reverse)["car"]["position"][2].get<float>(), -25.5f);
}

// The play panel is in by frame 200 on level 12 (no tutorial card); the
// pause panel has come in by 300.
TEST(SimProgram, EscapePausesALevelAndResumesIt) {
  struct Case {
    const char* keys;
    int frames;
    float timeScale;
    bool audioPaused;
  };
  // Each case is a fresh run that ends ten frames after its last key. The first stays paused; the
  // second repeats it and presses Escape again at 300. Paused time is slowed to 0.0001, not
  // stopped at zero.
  for (const Case& c :
       {Case{"--key 200:Escape", 210, 0.0001f, true}, Case{"--key 200:Escape --key 300:Escape", 310, 1.0f, false}}) {
    SCOPED_TRACE(c.keys);
    const Result r =
        sim(std::string("run --scene 1 --set Level=12 ") + c.keys + " --frames " + std::to_string(c.frames));
    ASSERT_EQ(r.status, 0) << r.err;
    const sim::ReportJson j = report(r);
    EXPECT_FLOAT_EQ(j["timeScale"].get<float>(), c.timeScale);
    EXPECT_EQ(j["audioPaused"].get<bool>(), c.audioPaused);
    // The value is 1 in both cases: resuming does not clear it, so Pause can't be used to tell
    // whether the level is paused now. Starting a level is what sets it back to 0.
    EXPECT_EQ(j["prefs"]["Pause"].get<int>(), 1) << "the key pauses as the button does, which stores that it did";
  }
}

TEST(SimProgram, UnusableStoreIsAFailureToStart) {
  // Linux lets nobody make folders under /proc, root included, so this path fails whoever runs the
  // tests.
  const Result r = sim("run --prefs /proc/curbside/prefs.sqlite3");
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.err, HasSubstr("/proc/curbside"));
}

TEST(Programs, BothTakeHelpAndVersion) {
  // The simulator and the game are separate programs, held here to the same two options and to
  // exit status 0 for both.
  for (const char* program : {CURBSIDE_SIM_PATH, CURBSIDE_GAME_PATH}) {
    SCOPED_TRACE(program);
    const Result help = runProgram(program, "--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_THAT(help.out, HasSubstr("--version"));
    const Result version = runProgram(program, "--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_THAT(version.out, HasSubstr(CURBSIDE_VERSION));
  }
}

}  // namespace

namespace {

// The menu as the simulator sees it: scene 0 is where the game starts.
TEST(SimMenu, TheLevelsPassedAreOpenAndTheRestLocked) {
  const Result r = sim("run --scene 0 --set LevelPassed=4 --frames 300");
  ASSERT_EQ(r.status, 0) << r.err;
  const sim::ReportJson j = report(r);
  EXPECT_FALSE(j["texts"].contains("Canvas/LevelPanel/Hint")) << "the level selection is not up yet";
  const sim::ReportJson& buttons = j["fields"]["UIManager.levelSelection"];
  ASSERT_EQ(buttons.size(), 45u);
  // Passing four levels opens the fifth as well, the next to play. Entries count from 0, so levels
  // 1 to 5 are entries 0 to 4 and i < 5 picks them.
  for (std::size_t i = 0; i < buttons.size(); ++i) EXPECT_EQ(buttons[i]["interactable"], i < 5) << "level " << i + 1;

  // With the level selection up, the locked ones show their lock and the line says what opens the next.
  const sim::ReportJson up =
      report(sim("run --scene 0 --set LevelPassed=4 --call '10:UIAnimator.LevelAnimator(in)' --frames 300"));
  const sim::ReportJson& locks = up["fields"]["LevelLocks.locks"];
  ASSERT_EQ(locks.size(), 45u);
  // The exact opposite of the buttons above: entries 5 to 44, levels 6 to 45, show a lock. The
  // hint follows the same count, with level 5 opening level 6.
  for (std::size_t i = 0; i < locks.size(); ++i) EXPECT_EQ(locks[i]["active"], i >= 5) << "level " << i + 1;
  EXPECT_EQ(up["texts"]["Canvas/LevelPanel/Hint"], "Pass level 5 to open level 6");
}

TEST(SimMenu, ChoosingALevelLoadsTheLevelSceneWithItThreeSecondsLater) {
  // The load is due near frame 190, so 240 frames leave about 50 for the level to set itself up
  // before the report is taken.
  const Result r = sim("run --scene 0 --set LevelPassed=4 --call '10:UIManager.SelectLevel(3)' --frames 240");
  ASSERT_EQ(r.status, 0) << r.err;
  const sim::ReportJson j = report(r);
  EXPECT_EQ(j["prefs"]["Level"], 3);
  EXPECT_EQ(j["scene"], 1);
  EXPECT_EQ(j["fields"]["GameManager.levels"][2]["active"], true);
  EXPECT_EQ(j["fields"]["GameManager.levels"][0]["active"], false);
  bool loaded = false;
  for (const sim::ReportJson& e : j["events"])
    if (e["what"] == "scene=1") {
      loaded = true;
      EXPECT_NEAR(e["frame"].get<int>(), 10 + 180, 3) << "3 s after the choice, at 60 frames a second";
    }
  // Without this the loop would pass when no event matches, since its check runs only on a match.
  EXPECT_TRUE(loaded);
}

// A player's first trip, one run a step on one store: the menu chooses level
// 1, the level is won, home leads back to the menu with level 2 open, and the
// menu chooses level 2. The store is read back after every step.
TEST(SimMenu, ARoundTripThroughLevelOneAndHomeIntoLevelTwoKeepsTheStoreAtEachStep) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("curbside-sim-round-trip-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  // The leading space is needed, because step puts this straight after "run".
  const std::string prefs = " --prefs " + (dir / "prefs.sqlite3").string();
  // Each step is a separate process, so nothing but the store file carries over. The status is
  // checked with EXPECT because an ASSERT returns without a value, which a function that returns
  // the report does not allow.
  const auto step = [&](const std::string& args) {
    const Result r = sim("run" + prefs + " " + args);
    EXPECT_EQ(r.status, 0) << args << ": " << r.err;
    return report(r);
  };

  const sim::ReportJson chosen = step("--scene 0 --call '10:UIManager.SelectLevel(1)' --frames 260");
  EXPECT_EQ(chosen["scene"], 1);
  EXPECT_EQ(chosen["prefs"]["Level"], 1);
  EXPECT_EQ(chosen["fields"]["GameManager.levels"][0]["active"], true);

  // No --set Level here: the level comes from the store, as the menu left it. The 4000 frames are
  // a ceiling for an autopilot that never finishes, and the LevelPassed check then shows that it
  // didn't.
  const sim::ReportJson won = step("--scene 1 --autopilot --until complete --frames 4000");
  EXPECT_EQ(won["prefs"]["LevelPassed"], 1) << "level 1 is passed";

  // The stored Level is still 1, so this run opens the level again. Home is called at frame 300,
  // which leaves as many frames for the menu to load and show its buttons.
  const sim::ReportJson home = step("--scene 1 --call '300:GameManager.Home' --frames 600");
  EXPECT_EQ(home["scene"], 0);
  EXPECT_EQ(home["prefs"]["LevelPassed"], 1);
  const sim::ReportJson& buttons = home["fields"]["UIManager.levelSelection"];
  ASSERT_EQ(buttons.size(), 45u);
  EXPECT_EQ(buttons[1]["interactable"], true) << "level 2 is open";
  EXPECT_EQ(buttons[2]["interactable"], false) << "level 3 is not";

  const sim::ReportJson next = step("--scene 0 --call '10:UIManager.SelectLevel(2)' --frames 260");
  EXPECT_EQ(next["scene"], 1);
  EXPECT_EQ(next["prefs"]["Level"], 2);
  EXPECT_EQ(next["prefs"]["LevelPassed"], 1);
  // Level 2 is entry 1. Its being active shows that the new choice replaced the level stored by
  // the first step.
  EXPECT_EQ(next["fields"]["GameManager.levels"][1]["active"], true);
  std::filesystem::remove_all(dir);
}

}  // namespace
