// The windowed game as a program, where it can run here: its command line,
// and a machine with no display.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Result {
  int status = -1;
  std::string out, err;
};

// Runs the game with a clean display environment plus `env`.
Result runGame(const std::string& env, const std::string& args) {
  const std::filesystem::path errFile =
      std::filesystem::temp_directory_path() / ("curbside-game-err-" + std::to_string(::getpid()));
  const std::filesystem::path home = std::filesystem::temp_directory_path() / ("curbside-game-home-" + std::to_string(::getpid()));
  const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER HOME=" + home.string() +
                              " XDG_DATA_HOME= XDG_STATE_HOME= " + env + " " + CURBSIDE_GAME_PATH + " " + args +
                              " 2>" + errFile.string();
  Result r;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return r;
  std::array<char, 4096> buf{};
  std::size_t n;
  while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) r.out.append(buf.data(), n);
  const int raw = ::pclose(pipe);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  if (FILE* f = std::fopen(errFile.c_str(), "r")) {
    while ((n = std::fread(buf.data(), 1, buf.size(), f)) > 0) r.err.append(buf.data(), n);
    std::fclose(f);
  }
  std::filesystem::remove(errFile);
  std::filesystem::remove_all(home);
  return r;
}

TEST(CurbsideProgram, WithNoDisplayItSaysSoInOneLineAndFails) {
  const Result r = runGame("", "");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_NE(r.err.find("no display"), std::string::npos) << r.err;
  EXPECT_TRUE(r.out.empty()) << r.out;
}

TEST(CurbsideProgram, ADisplayThatIsNotThereIsOneLineToo) {
  const Result r = runGame("DISPLAY=:97531", "");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_NE(r.err.find("window"), std::string::npos) << r.err;
}

TEST(CurbsideProgram, CommandLine) {
  const Result version = runGame("", "--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, std::string("curbside ") + CURBSIDE_VERSION + "\n");
  const Result help = runGame("", "--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--fps-cap"), std::string::npos) << help.out;
  const Result bad = runGame("", "--fps-cap -3");
  EXPECT_NE(bad.status, 0);
  EXPECT_NE(bad.err.find("fps-cap"), std::string::npos) << bad.err;
}

}  // namespace
