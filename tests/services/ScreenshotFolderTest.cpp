// Where F12's screenshots go, from the environment and user-dirs.dirs as a
// desktop leaves them, and their names: a taken name gets the next suffix and
// no file is ever replaced.
#include "services/ScreenshotFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>
#include <regex>

#include "services/NewFile.h"
#include "support/StoreTestSupport.h"

namespace {

namespace fs = std::filesystem;
using testsupport::TempDir;

// An environment of only these variables.
services::Environment environmentOf(const std::map<std::string, std::string>& variables) {
  // The closure keeps its own copy of the map, so the pointers it hands out stay valid only as
  // long as that closure lives. A name missing from the map gives nullptr, as getenv does for an
  // unset variable, while a name mapped to "" gives a pointer to an empty string. The table below
  // needs both answers to tell an unset variable from an empty one.
  return [variables](const char* name) -> const char* {
    const auto found = variables.find(name);
    return found == variables.end() ? nullptr : found->second.c_str();
  };
}

TEST(ScreenshotFolder, ChosenAsTheDesktopSays) {
  TempDir dir;
  const std::string home = (dir.path() / "home").string();
  const std::string config = (dir.path() / "config").string();
  // The loop writes only files, so both parent folders must exist before it starts. This call
  // makes home itself on the way to .config.
  fs::create_directories(fs::path(home) / ".config");
  fs::create_directories(config);
  // Two kinds of row are easy to misread. In the escaped quote row the file holds backslash-quote
  // pairs and the expected folder has plain quotes, so the reader must undo the escapes. In the
  // row where XDG_CONFIG_HOME lacks the file, the answer is home/Pictures and not FromHome: an
  // absolute XDG_CONFIG_HOME replaces ~/.config even when it holds nothing, while a relative one
  // leaves ~/.config in use.
  const struct {
    const char* what;
    std::map<std::string, std::string> env;
    const char* homeUserDirs;    // ~/.config/user-dirs.dirs, or nullptr for none
    const char* configUserDirs;  // $XDG_CONFIG_HOME/user-dirs.dirs, or nullptr
    std::string expected;        // empty: no folder
  } cases[] = {
      {"the variable set", {{"XDG_PICTURES_DIR", "/srv/shots"}, {"HOME", home}}, nullptr, nullptr, "/srv/shots"},
      {"the variable over the file",
       {{"XDG_PICTURES_DIR", "/srv/shots"}, {"HOME", home}},
       "XDG_PICTURES_DIR=\"/elsewhere\"\n",
       nullptr,
       "/srv/shots"},
      {"a relative variable is passed over",
       {{"XDG_PICTURES_DIR", "shots"}, {"HOME", home}},
       nullptr,
       nullptr,
       home + "/Pictures"},
      {"an empty variable is passed over",
       {{"XDG_PICTURES_DIR", ""}, {"HOME", home}},
       nullptr,
       nullptr,
       home + "/Pictures"},
      {"no file", {{"HOME", home}}, nullptr, nullptr, home + "/Pictures"},
      {"the file's $HOME line",
       {{"HOME", home}},
       "# written by the desktop\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
       nullptr,
       home + "/Bilder"},
      {"the file's absolute line", {{"HOME", home}}, "XDG_PICTURES_DIR=\"/media/photos\"\n", nullptr, "/media/photos"},
      {"an escaped quote in the value",
       {{"HOME", home}},
       "XDG_PICTURES_DIR=\"$HOME/My \\\"Shots\\\"\"\n",
       nullptr,
       home + "/My \"Shots\""},
      {"the last line counts",
       {{"HOME", home}},
       "XDG_PICTURES_DIR=\"$HOME/First\"\nXDG_PICTURES_DIR=\"$HOME/Second\"\n",
       nullptr,
       home + "/Second"},
      {"a relative line is passed over",
       {{"HOME", home}},
       "XDG_PICTURES_DIR=\"Pictures2\"\n",
       nullptr,
       home + "/Pictures"},
      {"other variables are not expanded",
       {{"HOME", home}, {"USER", "x"}},
       "XDG_PICTURES_DIR=\"$USER/p\"\n",
       nullptr,
       home + "/Pictures"},
      {"braces are not expanded", {{"HOME", home}}, "XDG_PICTURES_DIR=\"${HOME}/p\"\n", nullptr, home + "/Pictures"},
      {"a command is not run", {{"HOME", home}}, "XDG_PICTURES_DIR=\"$(echo /tmp)\"\n", nullptr, home + "/Pictures"},
      {"a line without quotes is passed over",
       {{"HOME", home}},
       "XDG_PICTURES_DIR=/media/photos\n",
       nullptr,
       home + "/Pictures"},
      {"an unclosed quote is passed over",
       {{"HOME", home}},
       "XDG_PICTURES_DIR=\"/media/photos\n",
       nullptr,
       home + "/Pictures"},
      {"trailing words are passed over",
       {{"HOME", home}},
       "XDG_PICTURES_DIR=\"/media/photos\"; rm -rf /\n",
       nullptr,
       home + "/Pictures"},
      {"XDG_CONFIG_HOME's file over ~/.config's",
       {{"HOME", home}, {"XDG_CONFIG_HOME", config}},
       "XDG_PICTURES_DIR=\"$HOME/FromHome\"\n",
       "XDG_PICTURES_DIR=\"$HOME/FromConfig\"\n",
       home + "/FromConfig"},
      {"XDG_CONFIG_HOME without the file",
       {{"HOME", home}, {"XDG_CONFIG_HOME", config}},
       "XDG_PICTURES_DIR=\"$HOME/FromHome\"\n",
       nullptr,
       home + "/Pictures"},
      {"a relative XDG_CONFIG_HOME is passed over",
       {{"HOME", home}, {"XDG_CONFIG_HOME", "config"}},
       "XDG_PICTURES_DIR=\"$HOME/FromHome\"\n",
       nullptr,
       home + "/FromHome"},
      {"no HOME, the variable", {{"XDG_PICTURES_DIR", "/srv/shots"}}, nullptr, nullptr, "/srv/shots"},
      {"no HOME, an absolute line",
       {{"XDG_CONFIG_HOME", config}},
       nullptr,
       "XDG_PICTURES_DIR=\"/media/photos\"\n",
       "/media/photos"},
      {"no HOME, a $HOME line", {{"XDG_CONFIG_HOME", config}}, nullptr, "XDG_PICTURES_DIR=\"$HOME/p\"\n", ""},
      {"nothing at all", {}, nullptr, nullptr, ""},
      {"a relative HOME", {{"HOME", "home"}}, nullptr, nullptr, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Rows share the two folders, so the last row's files must go first. The row "XDG_CONFIG_HOME
    // without the file" follows one that wrote FromConfig there and would find it again. Removing
    // a file that is not there is no error, so the first row passes here too.
    fs::remove(fs::path(home) / ".config" / "user-dirs.dirs");
    fs::remove(fs::path(config) / "user-dirs.dirs");
    if (c.homeUserDirs) testsupport::writeBytes(fs::path(home) / ".config" / "user-dirs.dirs", c.homeUserDirs);
    if (c.configUserDirs) testsupport::writeBytes(fs::path(config) / "user-dirs.dirs", c.configUserDirs);
    // Declared inside the loop so that a message from an earlier row cannot satisfy this row's
    // check.
    std::string why;
    const auto folder = services::screenshotFolder(environmentOf(c.env), why);
    if (c.expected.empty()) {
      // The streamed *folder is evaluated only when the check fails, which is just when there is a
      // folder to print.
      EXPECT_FALSE(folder.has_value()) << *folder;
      EXPECT_NE(why.find("no folder for pictures"), std::string::npos) << why;
    } else {
      // This has to be an ASSERT because the next line dereferences the optional.
      ASSERT_TRUE(folder.has_value()) << why;
      EXPECT_EQ(folder->string(), c.expected);
    }
  }
}

// regex_match needs the whole stem to fit: the prefix, eight digits beginning with 20, a dash and
// six digits, as in curbside-20310704-183005. A fraction of a second or an extension added to the
// stem would fail here.
TEST(ScreenshotFolder, TheNameIsTheLocalSecond) {
  const std::string stem = services::screenshotStem(std::chrono::system_clock::now());
  EXPECT_TRUE(std::regex_match(stem, std::regex("curbside-20[0-9]{6}-[0-9]{6}"))) << stem;
}

std::vector<std::uint8_t> bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Suffixes start at 2 and the search steps over gaps already filled. The first write finds
// shot.png taken and makes shot-2.png. The second finds that one and the older shot-3.png taken
// and makes shot-4.png, and the third makes shot-5.png. The rows therefore depend on their order.
TEST(NewFile, ATakenNameGetsTheNextSuffixAndNothingIsReplaced) {
  TempDir dir;
  testsupport::writeBytes(dir.path() / "shot.png", "the player's own");
  testsupport::writeBytes(dir.path() / "shot-3.png", "another");
  std::string why;
  const struct {
    const char* content;
    const char* name;
  } writes[] = {{"a", "shot-2.png"}, {"b", "shot-4.png"}, {"c", "shot-5.png"}};
  for (const auto& w : writes) {
    const auto path = services::writeNewFile(dir.path(), "shot", ".png", bytes(w.content), why);
    ASSERT_TRUE(path.has_value()) << why;
    EXPECT_EQ(path->filename(), w.name);
    EXPECT_EQ(testsupport::readBytes(*path), w.content);
  }
  EXPECT_EQ(testsupport::readBytes(dir.path() / "shot.png"), "the player's own");
  EXPECT_EQ(testsupport::readBytes(dir.path() / "shot-3.png"), "another");
}

TEST(NewFile, AFolderThatCannotBeWrittenIsSaidByPath) {
  TempDir dir;
  std::string why;
  // A missing folder is not created. The message must give the full path of the first name tried,
  // missing/shot.png.
  EXPECT_FALSE(services::writeNewFile(dir.path() / "missing", "shot", ".png", bytes("a"), why).has_value());
  EXPECT_NE(why.find((dir.path() / "missing" / "shot.png").string()), std::string::npos) << why;
  // A name taken by a folder is taken as well.
  fs::create_directory(dir.path() / "shot.png");
  // Here a taken name leads on to the next suffix instead of a failure. The text in why may still
  // be that of the call above, so the returned optional is what tells success.
  const auto path = services::writeNewFile(dir.path(), "shot", ".png", bytes("a"), why);
  ASSERT_TRUE(path.has_value()) << why;
  EXPECT_EQ(path->filename(), "shot-2.png");
}

}  // namespace
