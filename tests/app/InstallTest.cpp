// `cmake --install` into a prefix of the test's own: what lands where, the
// desktop's menu entry and icons, and an installed simulator that plays from
// the installed content wherever it is started.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <stb_image.h>

#include "sim/ReportJson.h"
#include "support/RunProgram.h"

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing_support::runCommand;

// Installs the build into a temporary prefix and checks the tree that results, then checks the
// desktop icons in the source tree. The Install fixture runs the install once per process and
// shares the prefix, the log and the outcome through statics, and its SetUp stops each test with
// that log if the install failed. The tests compare the prefix with the source content, read the
// menu entry and start the installed simulator through a shell. The simulator test deletes an
// installed level, so it has to follow the tests that compare the content when they share a
// process. The XML and icon tests need no install.
const fs::path kDesktopSource = fs::path(CURBSIDE_SOURCE_ASSETS).parent_path() / "desktop";

// Single quotes keep spaces and shell characters in a path literal. The path itself must not
// contain a single quote, which would end the quoting early.
std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// Reads the bytes unchanged. A file that cannot be opened gives an empty string, not an error.
std::string fileText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every regular file under `root`, as paths relative to it.
std::set<fs::path> filesUnder(const fs::path& root) {
  std::set<fs::path> out;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_regular_file()) out.insert(fs::relative(entry.path(), root));
  return out;
}

// One install per test process (ctest runs each test in its own), removed at the end.
class Install : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    prefix_ = new fs::path(fs::temp_directory_path() / ("curbside-install-" + std::to_string(::getpid())));
    // Process ids are reused, so a folder left by an earlier run could have this very name, and
    // its old files would be taken for installed ones.
    fs::remove_all(*prefix_);
    const auto r =
        runCommand("cmake --install " + quoted(CURBSIDE_BUILD_DIR) + " --prefix " + quoted(*prefix_) + " --strip");
    installLog_ = new std::string(r.out + r.err);
    // The outcome is only recorded here; SetUp turns a failure into a failed assertion in each
    // test, with the log as its message.
    installed_ = r.status == 0;
  }
  static void TearDownTestSuite() {
    fs::remove_all(*prefix_);
    delete prefix_;
    delete installLog_;
  }
  void SetUp() override { ASSERT_TRUE(installed_) << *installLog_; }

  static const fs::path& prefix() { return *prefix_; }
  static fs::path assets() { return *prefix_ / "share/curbside/assets"; }

 private:
  // These are set in SetUpTestSuite and the two pointers are deleted in TearDownTestSuite, so
  // prefix() and assets() may be called only between the two.
  static inline fs::path* prefix_ = nullptr;
  static inline std::string* installLog_ = nullptr;
  static inline bool installed_ = false;
};

TEST_F(Install, PutsTheProgramsTheContentTheMenuEntryAndTheIconsUnderThePrefix) {
  const char* const expected[] = {
      "bin/curbside",
      "bin/curbside-sim",
      "share/curbside/assets/cars.json",
      "share/curbside/assets/levels/level01.json",
      "share/curbside/assets/thumbnails/level01.png",
      "share/curbside/assets/houseads/houseIcon1.png",
      "share/applications/curbside.desktop",
      "share/icons/hicolor/48x48/apps/curbside.png",
      "share/icons/hicolor/scalable/apps/curbside.svg",
  };
  for (const char* file : expected) EXPECT_TRUE(fs::is_regular_file(prefix() / file)) << file;
  for (const char* program : {"bin/curbside", "bin/curbside-sim"})
    EXPECT_EQ(::access((prefix() / program).c_str(), X_OK), 0) << program << " is not executable";
  EXPECT_FALSE(fs::exists(prefix() / "bin/curbside-levels")) << "the content tools stay with the source tree";
}

TEST_F(Install, CopiesEveryContentFileTheGameReadsAndNotTheFoldersNotes) {
  std::set<fs::path> wanted = filesUnder(CURBSIDE_SOURCE_ASSETS);
  // The README must exist in the source folder to be taken out of the wanted set, so the assertion
  // fails if it is renamed or removed. Comparing whole sets then catches a file that was left
  // behind as well as one that should not have been installed.
  ASSERT_EQ(wanted.erase("README.md"), 1u);
  EXPECT_EQ(filesUnder(assets()), wanted);
  // The sets compare names only; this looks at the bytes of one file as a sample.
  EXPECT_EQ(fileText(assets() / "levels/level07.json"),
            fileText(fs::path(CURBSIDE_SOURCE_ASSETS) / "levels/level07.json"));
}

// The keys of a desktop entry's [Desktop Entry] group.
std::map<std::string, std::string> desktopEntry(const fs::path& file) {
  std::map<std::string, std::string> keys;
  std::ifstream in(file);
  bool inGroup = false;
  for (std::string line; std::getline(in, line);) {
    // Every line that starts with a bracket decides anew whether the wanted group is open, so keys
    // of a later group, which may repeat names such as Exec, do not overwrite these.
    if (!line.empty() && line.front() == '[') inGroup = line == "[Desktop Entry]";
    const auto eq = line.find('=');
    // Splits at the first equals sign only: "Exec=a --b=c" gives the key "Exec" and the value "a
    // --b=c". Spaces are kept, and a key given twice keeps its last value.
    if (inGroup && eq != std::string::npos) keys[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return keys;
}

TEST_F(Install, TheMenuEntryValidatesAndNamesTheInstalledProgramAndIcon) {
  const fs::path entry = prefix() / "share/applications/curbside.desktop";
  const auto keys = desktopEntry(entry);
  EXPECT_EQ(keys.count("Name") ? keys.at("Name") : "", "Curbside");
  // Both keys have to be there before going on, since at() throws on a missing one.
  ASSERT_TRUE(keys.count("Exec") && keys.count("Icon"));
  // The menu starts the program by name from PATH, and finds the icon by name in the theme.
  EXPECT_TRUE(fs::is_regular_file(prefix() / "bin" / keys.at("Exec"))) << keys.at("Exec");
  EXPECT_TRUE(fs::is_regular_file(prefix() / "share/icons/hicolor/48x48/apps" / (keys.at("Icon") + ".png")));
  EXPECT_TRUE(fs::is_regular_file(prefix() / "share/icons/hicolor/scalable/apps" / (keys.at("Icon") + ".svg")));
  EXPECT_THAT(keys.count("Categories") ? keys.at("Categories") : "", HasSubstr("Game;"));

  // The validator is optional on a test machine. The checks above have already run by now, so a
  // skip leaves out only the validator's own verdict.
  if (runCommand("command -v desktop-file-validate").status != 0)
    GTEST_SKIP() << "desktop-file-validate is not installed (Debian package desktop-file-utils, "
                    "which scripts/install-deps installs)";
  const auto r = runCommand("desktop-file-validate " + quoted(entry));
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out + r.err, "") << "the validator's hints are faults too";
}

// The installed simulator, started from a folder that has nothing to do with
// the game, with no assets setting: only its own folder can lead it to content.
testing_support::ProgramResult runInstalledSim(const fs::path& prefix, const std::string& args) {
  // The process id keeps test processes that run at the same time out of each other's folder.
  const fs::path elsewhere = fs::temp_directory_path() / ("curbside-elsewhere-" + std::to_string(::getpid()));
  fs::create_directories(elsewhere);
  // env -u drops the variable for this one command, so a setting in the tester's own shell cannot
  // lead the simulator to other content. The cd likewise affects only the shell that runs the
  // command.
  const auto r = runCommand("cd " + quoted(elsewhere) + " && env -u CURBSIDE_ASSETS " +
                            quoted(prefix / "bin/curbside-sim") + " " + args);
  fs::remove_all(elsewhere);
  return r;
}

TEST_F(Install, TheInstalledSimulatorPlaysTheInstalledContentFromAnyFolder) {
  const auto menu = runInstalledSim(prefix(), "run --frames 2");
  ASSERT_EQ(menu.status, 0) << menu.err;
  EXPECT_EQ(sim::ReportJson::parse(menu.out)["frames"], 2);
  // This run has to succeed before the level is deleted below; it shows that the later failure
  // comes from the missing file and not from the arguments.
  const auto level = runInstalledSim(prefix(), "run --scene 1 --set Level=1 --frames 2");
  ASSERT_EQ(level.status, 0) << level.err;
  EXPECT_EQ(sim::ReportJson::parse(level.out)["frames"], 2);

  // The source tree still has this level: a run that misses it read the installed copy.
  const fs::path installedLevel = assets() / "levels/level01.json";
  fs::remove(installedLevel);
  const auto missing = runInstalledSim(prefix(), "run --scene 1 --set Level=1 --frames 2");
  EXPECT_EQ(missing.status, 1);
  // The file is gone by now, and weakly_canonical accepts a path whose last part does not exist,
  // where canonical would fail. The message is expected to hold the resolved path, without links
  // or dot parts.
  EXPECT_THAT(missing.err, HasSubstr(fs::weakly_canonical(installedLevel).string()));
}

// A minimal reader of well-formed XML: the root element's name and attributes,
// or nothing when a tag is unclosed, mismatched or misquoted. It knows what a
// hand-written icon uses: a declaration, comments, elements and attributes.
struct XmlRoot {
  std::string name;
  std::map<std::string, std::string> attributes;
};

// Moves from one '<' to the next and keeps the names of the open elements on a stack; each branch
// leaves `at` just past the tag it read. For <svg><g></svg> the stack is svg, g when the closing
// svg arrives, which does not match g, so the result is empty.
std::optional<XmlRoot> readXmlRoot(const std::string& text) {
  std::vector<std::string> open;
  std::optional<XmlRoot> root;
  std::size_t at = 0;
  auto skipSpace = [&] {
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
  };
  auto isNameChar = [](char c) {
    // The cast matters: passing a negative char, as a UTF-8 byte can be, to isalnum is undefined.
    return std::isalnum(static_cast<unsigned char>(c)) || c == ':' || c == '-' || c == '_' || c == '.';
  };
  auto readName = [&] {
    const std::size_t from = at;
    while (at < text.size() && isNameChar(text[at])) ++at;
    return text.substr(from, at - from);
  };
  for (;;) {
    const std::size_t lt = text.find('<', at);
    // Outside the root element there is only space.
    const std::size_t textEnd = lt == std::string::npos ? text.size() : lt;
    // This has to come before the loop ends, because it also checks the tail after the last tag:
    // in <svg></svg>trailing no '<' is left, and "trailing" is what gets refused.
    if (open.empty() && text.substr(at, textEnd - at).find_first_not_of(" \t\r\n") != std::string::npos)
      return std::nullopt;
    if (lt == std::string::npos) break;
    at = lt + 1;
    // Comments are skipped whole, so a '<' or a quote inside one is not read as markup.
    if (text.compare(at, 3, "!--") == 0) {
      const std::size_t end = text.find("-->", at + 3);
      if (end == std::string::npos) return std::nullopt;
      at = end + 3;
    } else if (text.compare(at, 1, "?") == 0) {
      const std::size_t end = text.find("?>", at);
      if (end == std::string::npos) return std::nullopt;
      at = end + 2;
    } else if (text.compare(at, 1, "/") == 0) {
      ++at;
      const std::string name = readName();
      skipSpace();
      // A closing tag must name the element opened last, which also refuses a closing tag when
      // nothing is open.
      if (open.empty() || open.back() != name || at >= text.size() || text[at] != '>') return std::nullopt;
      open.pop_back();
      ++at;
    } else {
      if (open.empty() && root) return std::nullopt;  // a second root
      XmlRoot element{readName(), {}};
      if (element.name.empty()) return std::nullopt;
      for (;;) {
        skipSpace();
        if (at >= text.size()) return std::nullopt;
        // Leaves `at` on the '>' or the '/', which the code after this loop uses to tell an open
        // element from a self-closing one.
        if (text[at] == '>' || text.compare(at, 2, "/>") == 0) break;
        const std::string key = readName();
        skipSpace();
        if (key.empty() || at + 1 >= text.size() || text[at] != '=') return std::nullopt;
        ++at;
        skipSpace();
        // Skipping spaces may have brought `at` to the end of the text. Indexing a string at its
        // size gives a null character, which is neither quote, so the tag is refused below.
        const char quote = text[at];
        const std::size_t close = text.find(quote, at + 1);
        if ((quote != '"' && quote != '\'') || close == std::string::npos) return std::nullopt;
        // emplace reports false for a key that is already there, which is how a="1" a="2" is
        // refused.
        if (!element.attributes.emplace(key, text.substr(at + 1, close - at - 1)).second) return std::nullopt;
        at = close + 1;
      }
      const bool selfClosing = text[at] == '/';
      at += selfClosing ? 2 : 1;
      if (!root) root = element;
      // A self-closing element is never pushed, as no closing tag will come to pop it. It can
      // still be the root, so <svg/> alone is accepted.
      if (!selfClosing) open.push_back(element.name);
    }
  }
  // At the end of the text nothing may be left open, as svg is in <svg><rect/>, and text with no
  // element at all has no root to return.
  if (!open.empty() || !root) return std::nullopt;
  return root;
}

TEST(XmlRootReader, TellsWellFormedFromBroken) {
  const struct {
    const char* xml;
    bool wellFormed;
  } cases[] = {
      {R"(<?xml version="1.0"?><!-- a note --><svg a="1"><g><rect b='2'/></g></svg>)", true},
      {R"(<svg><g></svg>)", false},
      {R"(<svg><rect/>)", false},
      {R"(<svg a="1></svg>)", false},
      {R"(<svg a=1></svg>)", false},
      {R"(<svg a="1" a="2"></svg>)", false},
      {R"(<svg></svg><svg></svg>)", false},
      {R"(<svg></svg>trailing)", false},
  };
  for (const auto& c : cases) EXPECT_EQ(readXmlRoot(c.xml).has_value(), c.wellFormed) << c.xml;
}

TEST(DesktopIcon, TheScalableIconIsAnSvgDocumentWithASquareViewBox) {
  const auto root = readXmlRoot(fileText(kDesktopSource / "curbside.svg"));
  ASSERT_TRUE(root) << "curbside.svg is not well-formed XML";
  EXPECT_EQ(root->name, "svg");
  EXPECT_EQ(root->attributes.count("xmlns") ? root->attributes.at("xmlns") : "", "http://www.w3.org/2000/svg");
  ASSERT_TRUE(root->attributes.count("viewBox"));
  // The four numbers are read as separated by white space; a comma between them would stop the
  // read and fail the assertion.
  std::istringstream box(root->attributes.at("viewBox"));
  double x = 0, y = 0, width = 0, height = 0;
  ASSERT_TRUE(box >> x >> y >> width >> height) << root->attributes.at("viewBox");
  EXPECT_GT(width, 0);
  EXPECT_EQ(width, height);
}

TEST(DesktopIcon, TheFixedSizeIconIsFortyEightPixelsSquareWithAClearCorner) {
  const fs::path png = kDesktopSource / "curbside.png";
  int width = 0, height = 0, channels = 0;
  // The last argument asks for four channels whatever the file holds, so each pixel is four bytes
  // with its alpha at offset 3.
  unsigned char* pixels = stbi_load(png.c_str(), &width, &height, &channels, 4);
  ASSERT_NE(pixels, nullptr) << png << ": " << stbi_failure_reason();
  EXPECT_EQ(width, 48);
  EXPECT_EQ(height, 48);
  // Rounded corners show the desktop behind them; the middle is solid picture.
  EXPECT_EQ(pixels[3], 0) << "the top-left corner is clear";
  // The pixel in row 24, column 24: with a width of 48 its alpha is at 4 * (24 * 48 + 24) + 3 =
  // 4707.
  EXPECT_EQ(pixels[4 * (24 * width + 24) + 3], 255) << "the middle is opaque";
  stbi_image_free(pixels);
}

}  // namespace
