// What the browser opener starts, seen through a launcher that only records,
// and the real launcher with harmless programs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/Log.h"
#include "services/XdgBrowser.h"

namespace {

// Addresses are given to a browser whose launcher only notes the program and its arguments, so
// nothing is opened and a refusal leaves that list empty. Accepted addresses must arrive there
// unchanged; refused ones must leave one warning that quotes them. The last tests call
// spawnDetached itself and look at what a launch leaves behind: an entry under /proc, a file the
// program writes, or a warning.
struct Launch {
  std::string program;
  std::vector<std::string> arguments;
};

class BrowserTest : public ::testing::Test {
 protected:
  BrowserTest() {
    engine::Log::setEcho(false);
    engine::Log::clearCapture();
  }
  // Lines of other levels are passed over, so tests can demand an exact list of warnings.
  std::vector<std::string> warnings() const {
    std::vector<std::string> out;
    for (const engine::LogLine& l : engine::Log::captured())
      if (l.level == engine::LogLevel::Warning) out.push_back(l.text);
    return out;
  }

  std::vector<Launch> launches;
  bool launcherSucceeds = true;
  // launcherSucceeds is read at each launch, so a test may change it after the browser has been
  // made.
  services::XdgBrowser browser{[this](const std::string& program, const std::vector<std::string>& arguments) {
    launches.push_back({program, arguments});
    return launcherSucceeds;
  }};
};

TEST_F(BrowserTest, RefusedAddressesStartNothingAndAreNamedInAWarning) {
  struct Case {
    const char* url;
    // Control characters and bytes outside ASCII appear as escapes, so a newline in an address
    // cannot start a log line of its own.
    const char* shown;  // as the warning shows it
    const char* reason;
  };
  // Where an address has several faults, the reason expected is the one met first: in the $(rm -rf
  // ~) case the $ comes before the spaces. A leading dash matters because a program could take
  // such an argument for an option.
  const Case cases[] = {
      {"file:///etc/passwd", "file:///etc/passwd", "not file:"},
      {"javascript:alert(1)", "javascript:alert(1)", "not javascript:"},
      {"https://a.org/$(rm -rf ~)", "https://a.org/$(rm -rf ~)", "character $"},
      {"https://a.org/a b", "https://a.org/a b", "space"},
      {"https://a.org/;reboot", "https://a.org/;reboot", "character ;"},
      {"", "", "empty"},
      {"https://a.org/\nreboot", "https://a.org/\\nreboot", "control character"},
      {"https://a.org/\treboot", "https://a.org/\\treboot", "control character"},
      {"https://a.org/`id`", "https://a.org/`id`", "character `"},
      {"https://a.org/a|b", "https://a.org/a|b", "character |"},
      {"https://a.org/<b>", "https://a.org/<b>", "character <"},
      {"https://a.org/\"x\"", "https://a.org/\"x\"", "character \""},
      {"https://a.org/'x'", "https://a.org/'x'", "character '"},
      {"https://a.org/a\\b", "https://a.org/a\\b", "character \\"},
      {"https://a.org/\xc2\xa0", "https://a.org/\\xc2\\xa0", "outside ASCII"},
      {"https:", "https:", "needs a host"},
      {"https:///etc/passwd", "https:///etc/passwd", "needs a host"},
      {"mailto:", "mailto:", "needs a recipient"},
      {"example.org", "example.org", "no scheme"},
      {"-a:b", "-a:b", "not -a:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    // Emptied for each address, because exactly one warning is expected from each.
    engine::Log::clearCapture();
    EXPECT_FALSE(browser.open(c.url));
    EXPECT_THAT(warnings(), testing::ElementsAre(testing::AllOf(testing::HasSubstr(std::string("'") + c.shown + "'"),
                                                                testing::HasSubstr(c.reason))));
  }
  EXPECT_TRUE(launches.empty());
}

// 100 kB of address: refused by its length, and the warning shows only its
// start, so the log keeps to a line.
TEST_F(BrowserTest, AHugeAddressIsRefusedAndItsWarningStaysALine) {
  // 14 characters and 102,400 more, far over the limit of 2048.
  const std::string huge = "https://a.org/" + std::string(100 * 1024, 'a');
  EXPECT_FALSE(browser.open(huge));
  ASSERT_EQ(warnings().size(), 1u);
  EXPECT_THAT(warnings()[0], testing::HasSubstr("longer than 2048 characters"));
  EXPECT_THAT(warnings()[0], testing::HasSubstr("'https://a.org/aaaa"));
  // Room for the reason and the start of the address, but not for the whole of it.
  EXPECT_LT(warnings()[0].size(), 400u);
  EXPECT_TRUE(launches.empty());
}

// Mail programs attach the files such parameters name; those addresses are
// refused as file: ones are, however the name is spelt or encoded.
TEST_F(BrowserTest, MailtoAddressesThatAttachAFileAreRefused) {
  struct Case {
    const char* url;
    const char* parameter;  // as the warning names it
  };
  const Case cases[] = {
      {"mailto:a@b.org?attach=/home/player/.ssh/id_rsa", "attach"},
      {"mailto:a@b.org?subject=Hi&attachment=/etc/passwd", "attachment"},
      {"mailto:a@b.org?body=x&Attachments=file:///etc/passwd", "Attachments"},
      {"mailto:a@b.org?ATTACH=~/x", "ATTACH"},
      {"mailto:a@b.org?x-attachment=/etc/passwd", "x-attachment"},
      {"mailto:a@b.org?%61ttach=/etc/passwd", "attach"},              // a letter percent-encoded
      {"mailto:a@b.org?%2561ttach=/etc/passwd", "attach"},            // and encoded again
      {"mailto:a@b.org%3Fattach=/etc/passwd", "attach"},              // the '?' encoded
      {"mailto:a@b.org?subject=x%26attach%3D/etc/passwd", "attach"},  // an '&' hidden in a value
      {"mailto:?attach=/etc/passwd", "attach"},
      {"mailto:a@b.org?%20attach%20=/etc/passwd", "attach"},
      {"mailto:a@b.org?file=/etc/passwd", "file"},
      {"mailto:a@b.org?path=/etc/passwd", "path"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    engine::Log::clearCapture();
    EXPECT_FALSE(browser.open(c.url));
    // The address is quoted as given and the parameter as decoded: %61ttach in the one, attach in
    // the other. Case is kept, so Attachments is named with its capital.
    EXPECT_THAT(warnings(), testing::ElementsAre(testing::AllOf(testing::HasSubstr(std::string("'") + c.url + "'"),
                                                                testing::HasSubstr(std::string("attaches a file ('") +
                                                                                   c.parameter + "')"))));
  }
  EXPECT_TRUE(launches.empty());
  // Words like it in a subject or a body, or in the recipient, attach nothing.
  for (const char* url : {"mailto:a@b.org?subject=attach%20the%20receipt", "mailto:attach@b.org",
                          "mailto:a@b.org?body=see%20attachment&subject=files"}) {
    SCOPED_TRACE(url);
    EXPECT_TRUE(browser.open(url));
  }
}

TEST_F(BrowserTest, AcceptedAddressesStartXdgOpenWithExactlyThatOneArgument) {
  const char* const urls[] = {"https://example.org/a?b=c&d=e", "mailto:a@b.org", "HTTP://Example.org/Path",
                              "hTTpS://example.org/#top", "MailTo:support@curbside.example?subject=Hi%20there"};
  for (const char* url : urls) {
    SCOPED_TRACE(url);
    launches.clear();
    EXPECT_TRUE(browser.open(url));
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].program, "xdg-open");
    EXPECT_THAT(launches[0].arguments, testing::ElementsAre(url));
  }
  EXPECT_TRUE(warnings().empty());
}

TEST_F(BrowserTest, ALauncherThatFailsMakesOpenFalseWithAWarning) {
  // The address itself is acceptable here, so the warning can only be about the launch.
  launcherSucceeds = false;
  EXPECT_FALSE(browser.open("https://example.org/"));
  EXPECT_THAT(warnings(), testing::ElementsAre(testing::HasSubstr("'https://example.org/'")));
}

// On Linux a process that has ended keeps its /proc entry until it has been waited for, so a
// missing entry means that it was both finished and collected.
bool zombieOrRunning(pid_t pid) { return std::filesystem::exists("/proc/" + std::to_string(pid)); }

TEST_F(BrowserTest, TheRealLauncherStartsAProgramAndCollectsItWhenItEnds) {
  // The program true ends at once and ignores its arguments, so the wait below is for the
  // collecting.
  const std::optional<pid_t> pid = services::spawnDetached("true", {"ignored argument"});
  ASSERT_TRUE(pid.has_value());
  // Nobody waits for it here: the launcher's own thread does, so it leaves no zombie behind.
  bool gone = false;
  // At most 500 waits of 10 ms, about 5 s, before the test gives up.
  for (int i = 0; i < 500 && !gone; ++i) {
    gone = !zombieOrRunning(*pid);
    if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(gone);
}

TEST_F(BrowserTest, TheRealLauncherPassesArgumentsUntouchedByAnyShell) {
  const std::filesystem::path out =
      std::filesystem::temp_directory_path() / ("curbside-browser-test-" + std::to_string(::getpid()));
  // A shell that read this unquoted would alter it: spaces split it, & and ; end a command, and
  // $(x) runs one.
  const std::string text = "a?b=c&d=e $(x) ;y";
  // Here the shell is the program being started, not a go-between. The word after the script
  // becomes $0, the text $1 and the path $2, and the quotes in the script keep each in one piece.
  ASSERT_TRUE(services::spawnDetached("sh", {"-c", "printf %s \"$1\" > \"$2\"", "sh", text, out.string() + ".arg"})
                  .has_value());
  std::string got;
  // The launch does not wait for the program, so the file may be absent or half written at first;
  // it is read again until the text is complete.
  for (int i = 0; i < 500 && got != text; ++i) {
    std::ifstream in(out.string() + ".arg");
    got.assign(std::istreambuf_iterator<char>(in), {});
    if (got != text) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(got, text);
  std::filesystem::remove(out.string() + ".arg");
}

TEST_F(BrowserTest, TheRealLauncherReportsAProgramThatIsNotThere) {
  // The failure must come back from the call itself, so that the caller can act on it.
  EXPECT_FALSE(services::spawnDetached("curbside-no-such-program", {}).has_value());
  EXPECT_THAT(warnings(), testing::ElementsAre(testing::HasSubstr("curbside-no-such-program")));
}

}  // namespace
