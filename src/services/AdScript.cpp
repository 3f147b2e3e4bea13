/*
 * Turns an ad script's text into three maps, for states, results and lengths, and answers lookups
 * in them. parse cuts the list at its commas and hands the pieces to addEntry, which picks the map
 * by the key's ending and stores a value once the ad's name and the value have passed their
 * checks. Bad input ends in refuse, which throws, so a caller gets a complete script or none.
 */
#include "services/AdScript.h"

#include <array>
#include <cmath>
#include <stdexcept>

#include "engine/ParseNumber.h"

namespace services {
namespace {

constexpr std::array<std::string_view, 9> kAds = {
    "kestrel.banner",  "kestrel.image", "kestrel.video", "kestrel.rewarded",    "osprey.video",
    "osprey.rewarded", "osprey.banner", "merlin.video",  "merlin.interstitial",
};

constexpr double kLongestAd = 600;  // s: a script asking for more is a typo

// Being noreturn, it lets stateNamed and resultNamed end in a refusal with no return value after
// it.
[[noreturn]] void refuse(std::string_view entry, const std::string& why) {
  throw std::invalid_argument("--ads entry '" + std::string(entry) + "': " + why);
}

ScriptedState stateNamed(std::string_view entry, std::string_view value) {
  if (value == "ready") return ScriptedState::Ready;
  if (value == "none") return ScriptedState::None;
  if (value == "failed") return ScriptedState::Failed;
  refuse(entry, "the state '" + std::string(value) + "' is not one of ready, none, failed");
}

ScriptedResult resultNamed(std::string_view entry, std::string_view value) {
  if (value == "finished" || value == "rewarded") return ScriptedResult::Watched;
  if (value == "skipped") return ScriptedResult::Skipped;
  if (value == "failed") return ScriptedResult::Failed;
  refuse(entry, "the result '" + std::string(value) + "' is not one of finished, rewarded, skipped, failed");
}

double lengthNamed(std::string_view entry, std::string_view value) {
  double seconds = 0;
  // The check for finite values is needed for NaN, which would pass both range comparisons. 0 and
  // 600 themselves are accepted.
  if (!engine::parseWholeNumber(value, seconds) || !std::isfinite(seconds) || seconds < 0 || seconds > kLongestAd)
    refuse(entry, "the length '" + std::string(value) + "' is not a number of seconds from 0 to 600");
  return seconds;
}

// The first '=' splits the entry; a second one stays in the value, so "kestrel.image=ready=x" is
// refused for its state. A repeated key overwrites the earlier value.
void addEntry(AdScript& script, std::string_view entry) {
  const std::size_t equals = entry.find('=');
  if (equals == std::string_view::npos) refuse(entry, "expected network.ad=value");
  std::string_view key = entry.substr(0, equals);
  const std::string_view value = entry.substr(equals + 1);
  for (const std::string_view suffix : {std::string_view(".result"), std::string_view(".length")}) {
    // "osprey.rewarded.result" is cut to "osprey.rewarded". A key that is nothing but the suffix
    // does not match here and is refused below as an unknown ad.
    if (key.size() > suffix.size() && key.substr(key.size() - suffix.size()) == suffix) {
      const std::string ad(key.substr(0, key.size() - suffix.size()));
      if (!AdScript::knownAd(ad)) refuse(entry, "no ad '" + ad + "'");
      if (suffix == ".result")
        script.results[ad] = resultNamed(entry, value);
      else
        script.lengths[ad] = lengthNamed(entry, value);
      return;
    }
  }
  if (!AdScript::knownAd(key)) refuse(entry, "no ad '" + std::string(key) + "'");
  script.states[std::string(key)] = stateNamed(entry, value);
}

}  // namespace

// The match is exact: a space after a comma or a capital letter makes the name unknown.
bool AdScript::knownAd(std::string_view ad) {
  for (const std::string_view known : kAds)
    if (known == ad) return true;
  return false;
}

// The lookups use find, not operator[], which would insert an entry and could not be used in a
// const method.
ScriptedState AdScript::state(const std::string& ad) const {
  const auto it = states.find(ad);
  return it == states.end() ? ScriptedState::None : it->second;
}

ScriptedResult AdScript::result(const std::string& ad) const {
  const auto it = results.find(ad);
  return it == results.end() ? ScriptedResult::Watched : it->second;
}

double AdScript::length(const std::string& ad) const {
  const auto it = lengths.find(ad);
  return it == lengths.end() ? kDefaultAdLength : it->second;
}

AdScript AdScript::parse(std::string_view list) {
  AdScript script;
  // An empty list skips the loop and gives an empty script, where every ad has its defaults.
  while (!list.empty()) {
    const std::size_t comma = list.find(',');
    // With no comma left, the count is npos and substr takes the whole rest.
    const std::string_view entry = list.substr(0, comma);
    if (entry.empty()) refuse(entry, "an empty entry (two commas, or one at an end)");
    addEntry(script, entry);
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
    // After "kestrel.image=ready," nothing is left, and the loop would end without noticing the
    // trailing comma.
    if (list.empty()) refuse("", "an empty entry (two commas, or one at an end)");
  }
  return script;
}

}  // namespace services
