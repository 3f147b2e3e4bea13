// What a content file's refusal may show of it: valid UTF-8 only, a few dozen
// characters at most, and a value quoted rather than dumped whole.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ContentJson.h"

namespace {

using Json = nlohmann::json;

// Checks what a refusal may quote from a content file. clipForMessage cleans and shortens raw
// text, quoteValue prints a JSON value in brief, and parseContentJson reports bad JSON or nesting
// that is too deep. The clip cases run from a table in which each row gives the text, the limit
// and the expected result.
struct Clip {
  const char* what;
  std::string text;
  std::size_t most;
  std::string shown;
};

TEST(ContentJson, ClippedTextIsValidUtf8AndAsLongAsAsked) {
  const std::string bad = "\xEF\xBF\xBD";  // U+FFFD, in place of each byte that is not UTF-8
  // The limit counts letters and not bytes, so two letters of two bytes each fit a limit of 2.
  // Invalid input is replaced byte by byte: a sequence of three bytes that breaks off after two
  // gives two marks.
  const Clip cases[] = {
      {"short text as it is", "Yard", 40, "Yard"},
      {"cut after the limit", "abcdef", 3, "abc..."},
      {"exactly the limit", "abc", 3, "abc"},
      {"letters of two bytes count once", "\xC3\xA9\xC3\xA9\xC3\xA9", 2, "\xC3\xA9\xC3\xA9..."},
      {"four bytes kept whole", "a\xF0\x9F\x9A\x97", 40, "a\xF0\x9F\x9A\x97"},
      {"a stray continuation byte", "a\x80z", 40, "a" + bad + "z"},
      {"an overlong slash", "\xC0\xAF", 40, bad + bad},
      {"a surrogate half", "\xED\xA0\x80", 40, bad + bad + bad},
      {"beyond the last code point", "\xF4\x90\x80\x80", 40, bad + bad + bad + bad},
      {"a sequence cut short at the end", "ok\xE2\x82", 40, "ok" + bad + bad},
      {"a cut never splits a letter", "\xE2\x82\xAC\xE2\x82\xAC", 1, "\xE2\x82\xAC..."},
      {"control characters", "a\nb\x7f", 40, "a?b?"},
  };
  for (const Clip& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string shown = engine::clipForMessage(c.text, c.most);
    EXPECT_EQ(shown, c.shown);
    // dump throws on a string that is not valid UTF-8, so this checks the cleaning independently
    // of the expected text.
    EXPECT_NO_THROW(static_cast<void>(Json(shown).dump()));
  }
}

TEST(ContentJson, AValueIsQuotedShortWhateverItHolds) {
  EXPECT_EQ(engine::quoteValue(Json("box")), "\"box\"");
  EXPECT_EQ(engine::quoteValue(Json(2.5)), "2.5");
  EXPECT_EQ(engine::quoteValue(Json::parse("[1, [2, 3], {\"a\": null}]")), "[1,[2,3],{\"a\":null}]");
  EXPECT_EQ(engine::quoteValue(Json(std::string(100, 'x')), 5), "\"xxxxx...\"");
  Json many = Json::array();
  for (int i = 0; i < 100000; ++i) many.push_back(i);
  // "[0,1,2,3,4" is exactly ten characters and uses up the limit; the dots and the closing bracket
  // come on top.
  EXPECT_EQ(engine::quoteValue(many, 10), "[0,1,2,3,4,...]");
  Json deep = Json::array();
  for (int i = 0; i < 1000; ++i) deep = Json::array({deep});
  EXPECT_LE(engine::quoteValue(deep, 20).size(), 60u) << "a deep value stops at the length, not at its bottom";
}

TEST(ContentJson, ParsingStopsAtTheDepthAndNamesIt) {
  const engine::ContentFileLimits limits{1024, 3};
  std::string error;
  // The object is level 1 and the two lists are levels 2 and 3, which is just allowed. The number
  // inside adds no level, but one more list makes four.
  EXPECT_TRUE(engine::parseContentJson("{\"a\": [[1]]}", limits, error)) << error;
  EXPECT_FALSE(engine::parseContentJson("{\"a\": [[[1]]]}", limits, error));
  EXPECT_EQ(error, "lists and objects are nested more than 3 deep");
  // The parser has to give up at the fourth bracket, not follow all 100000 down first.
  EXPECT_FALSE(engine::parseContentJson(std::string(100000, '[') + std::string(100000, ']'), limits, error));
  EXPECT_EQ(error, "lists and objects are nested more than 3 deep");
  EXPECT_FALSE(engine::parseContentJson("{\"a\": \"\xff\"}", limits, error));
  // The seven characters before the bad byte are good, so it is reported at column 8.
  EXPECT_THAT(error, testing::StartsWith("not valid JSON: parse error at line 1, column 8:"));
  // The parser's message may quote the byte it failed on, so the error text has to be cleaned as
  // well.
  EXPECT_NO_THROW(static_cast<void>(Json(error).dump()));
}

}  // namespace
