#pragma once
// A script for the three ad networks, as the simulator's `--ads` takes it and
// the tests set it: a comma-separated list of `network.ad=state`, each ad's
// result `network.ad.result=...` and its length `network.ad.length=SECONDS`.
//
//   kestrel.image=ready,kestrel.rewarded=ready,osprey.rewarded=ready,
//   osprey.rewarded.result=finished,kestrel.rewarded.result=rewarded
//
// Ads: kestrel.banner, kestrel.image, kestrel.video, kestrel.rewarded,
// osprey.video, osprey.rewarded, osprey.banner, merlin.video,
// merlin.interstitial. States: ready (a load succeeds; a placement has an ad),
// none (a load waits until the ad is set ready; a placement is empty), failed
// (a load fails). Results of a show: finished or rewarded (watched to the end,
// so a rewarded ad pays), skipped, failed. Unset ads are none; unset results
// are watched to the end; unset lengths are kDefaultAdLength.
#include <map>
#include <string>
#include <string_view>

namespace services {

enum class ScriptedState { None, Ready, Failed };
enum class ScriptedResult { Watched, Skipped, Failed };

// One second of real time: long enough to see the overlay in a screenshot,
// short enough that a test steps through it quickly.
inline constexpr double kDefaultAdLength = 1.0;

struct AdScript {
  std::map<std::string, ScriptedState> states;    // "kestrel.image" -> ready
  std::map<std::string, ScriptedResult> results;  // "osprey.rewarded" -> skipped
  std::map<std::string, double> lengths;          // "kestrel.rewarded" -> 3

  ScriptedState state(const std::string& ad) const;
  ScriptedResult result(const std::string& ad) const;
  double length(const std::string& ad) const;

  // Throws std::invalid_argument naming the entry that is wrong and why.
  static AdScript parse(std::string_view list);
  static bool knownAd(std::string_view ad);
};

}  // namespace services
