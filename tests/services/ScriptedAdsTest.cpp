// The scripted ad networks the tests and the simulator drive: the script's
// grammar and its refusals, loads answered in the next frame by the ad's
// state (or later, when a test sets it), shows ending as their result says,
// events in the order a network raises them, and the record of it all.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "services/AdRecords.h"
#include "services/ScriptedAds.h"
#include "support/WorldFixture.h"

namespace {

using services::AdScript;
using services::ScriptedAds;
using services::ScriptedResult;
using services::ScriptedState;
using testing::ElementsAre;
using testing::HasSubstr;

// An entry is network.ad=state, or network.ad.result= and network.ad.length= for how a show ends
// and how many seconds it lasts. An ad the list leaves out still has an answer for all three, so
// the lookups need no check beforehand.
TEST(AdScriptGrammar, ReadsStatesResultsAndLengths) {
  const AdScript s = AdScript::parse(
      "kestrel.image=ready,osprey.video=none,merlin.video=failed,osprey.rewarded.result=skipped,"
      "kestrel.rewarded.result=rewarded,osprey.rewarded.result=finished,kestrel.rewarded.length=2.5");
  EXPECT_EQ(s.state("kestrel.image"), ScriptedState::Ready);
  EXPECT_EQ(s.state("osprey.video"), ScriptedState::None);
  EXPECT_EQ(s.state("merlin.video"), ScriptedState::Failed);
  EXPECT_EQ(s.state("kestrel.banner"), ScriptedState::None) << "unset: none";
  // The list sets this result twice, first to skipped and then to finished. Finished and rewarded
  // are two words for the same Watched result, as the next line shows.
  EXPECT_EQ(s.result("osprey.rewarded"), ScriptedResult::Watched) << "the later entry wins";
  EXPECT_EQ(s.result("kestrel.rewarded"), ScriptedResult::Watched);
  EXPECT_EQ(s.result("merlin.video"), ScriptedResult::Watched) << "unset: watched to the end";
  EXPECT_EQ(s.length("kestrel.rewarded"), 2.5);
  EXPECT_EQ(s.length("kestrel.image"), services::kDefaultAdLength);
  // An empty list is a valid script without entries. That differs from an empty entry between or
  // after commas, which the next test expects to be refused.
  EXPECT_TRUE(AdScript::parse("").states.empty());
}

// The rows hold a missing value, an unknown ad, a state in the wrong case, an unknown result, bad
// lengths and stray commas. Only a fragment of each message is compared, so the wording around it
// can change, but the offending text must stay in it.
TEST(AdScriptGrammar, RefusesWhatItCannotReadNamingTheEntry) {
  const struct {
    const char* list;
    const char* says;
  } cases[] = {
      {"kestrel.image", "expected network.ad=value"},
      {"kestrel.picture=ready", "no ad 'kestrel.picture'"},
      {"kestrel.image=Ready", "'Ready' is not one of ready, none, failed"},
      {"osprey.rewarded.result=paid", "'paid' is not one of finished"},
      {"osprey.rewarded.length=-1", "'-1' is not a number of seconds"},
      {"osprey.rewarded.length=5s", "'5s'"},
      {"kestrel.image=ready,,osprey.video=ready", "an empty entry"},
      {"kestrel.image=ready,", "an empty entry"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list);
    try {
      AdScript::parse(c.list);
      // Reached only when parse returns normally. Without it, a list wrongly accepted would pass
      // in silence.
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.says));
    }
  }
}

// Member order matters here. ads is built from records, and the three network references are taken
// from ads, so they must be declared in that order. The constructor body runs after all of them
// exist.
class Scripted : public testing_support::WorldFixture {
 protected:
  Scripted() { ads.provideTo(world); }
  void frames(int n = 1) { step(n); }
  std::vector<std::string> actions(const std::string& network, const std::string& ad) const {
    return records.actionsOf(network, ad);
  }

  // The records are given a function and not a number because the frame count moves on during a
  // test, so the frame has to be read when it is asked for.
  services::AdRecords records{[this] { return world.time().frame; }};
  ScriptedAds ads{world, records};
  std::vector<std::string> heard;
  platform::KestrelAds& kestrel = ads.kestrel();
  platform::OspreyAds& osprey = ads.osprey();
  platform::MerlinAds& merlin = ads.merlin();
};

// The handlers hold a reference to the caller's vector, which must outlive the ad they are
// attached to. A failure carries its message along, so a test can check the words and the order in
// one comparison.
void listen(platform::KestrelAdEvents& e, std::vector<std::string>& heard) {
  e.loaded.attach([&](const platform::AdObject&, const platform::AdEventArgs&) { heard.push_back("loaded"); });
  e.failedToLoad.attach(
      [&](const platform::AdObject&, const platform::AdEventArgs& a) { heard.push_back("failed: " + a.message); });
  e.opening.attach([&](const platform::AdObject&, const platform::AdEventArgs&) { heard.push_back("opening"); });
  e.closed.attach([&](const platform::AdObject&, const platform::AdEventArgs&) { heard.push_back("closed"); });
}

// The three states differ in what follows the request: Ready loads, Failed reports an error, and
// None leaves the request open with neither an event nor a record.
TEST_F(Scripted, ALoadIsAnsweredInTheNextFrameByItsState) {
  const struct {
    ScriptedState state;
    std::vector<std::string> heard;
    std::vector<std::string> recorded;
  } cases[] = {
      {ScriptedState::Ready, {"loaded"}, {"requested", "loaded"}},
      {ScriptedState::Failed, {"failed: Scripted failure"}, {"requested", "failed"}},
      {ScriptedState::None, {}, {"requested"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.state));
    heard.clear();
    // Assigning into the member replaces its contents but keeps the object that ads writes to.
    // Each row's expected list can then start at "requested".
    records = services::AdRecords{[this] { return world.time().frame; }};
    ads.set("kestrel.image", c.state);
    // A new ad for each row also means new events, so handlers from the row before cannot add to
    // heard.
    auto inter = kestrel.createInterstitial("image-unit");
    listen(inter->events(), heard);
    inter->load(platform::AdRequest::buildDefault());
    EXPECT_TRUE(heard.empty()) << "never inside the call";
    frames();
    EXPECT_EQ(heard, c.heard);
    EXPECT_EQ(inter->isLoaded(), c.state == ScriptedState::Ready);
    EXPECT_EQ(actions("kestrel", "image"), c.recorded);
  }
}

TEST_F(Scripted, ALoadWaitingOnNoneAnswersOnceTheTestSetsTheAd) {
  auto inter = kestrel.createInterstitial("image-unit");
  listen(inter->events(), heard);
  inter->load(platform::AdRequest::buildDefault());
  // Ten frames of silence show that None keeps the request waiting and does not time it out as a
  // failure.
  frames(10);
  EXPECT_TRUE(heard.empty());
  // The waiting request is answered in the next frame by the new state, with no second call to
  // load.
  ads.set("kestrel.image", ScriptedState::Ready);
  frames();
  EXPECT_THAT(heard, ElementsAre("loaded"));
  EXPECT_TRUE(inter->isLoaded());
}

TEST_F(Scripted, AnInterstitialShowsOnceThenIsNoLongerLoaded) {
  ads.set("kestrel.video", ScriptedState::Ready);
  // The unit id is all that createInterstitial is given, so the id is what makes this ad answer to
  // the script's kestrel.video and be recorded as "video".
  auto inter = kestrel.createInterstitial("kestrel-video-inter");
  listen(inter->events(), heard);
  inter->load(platform::AdRequest::buildDefault());
  frames();
  inter->show();
  // The ad is spent inside the call to show, before any frame has run. The opening and closed
  // events come with the frames after it.
  EXPECT_FALSE(inter->isLoaded());
  frames(2);
  EXPECT_THAT(heard, ElementsAre("loaded", "opening", "closed"));
  EXPECT_THAT(actions("kestrel", "video"), ElementsAre("requested", "loaded", "shown", "closed"));
  inter->show();  // not loaded: nothing
  frames(2);
  EXPECT_EQ(heard.size(), 3u);
}

// The game hears "closed" in all three rows, so closing alone does not mean the player earned
// anything; only the rewarded event does. The record is finer and ends in closed, skipped or
// failed.
TEST_F(Scripted, TheRewardedVideoPaysOnlyWhenWatched) {
  const struct {
    ScriptedResult result;
    std::vector<std::string> heard;
    const char* recorded;
  } cases[] = {
      {ScriptedResult::Watched, {"opening", "started", "rewarded", "closed"}, "closed"},
      {ScriptedResult::Skipped, {"opening", "started", "closed"}, "skipped"},
      {ScriptedResult::Failed, {"opening", "started", "closed"}, "failed"},
  };
  platform::KestrelRewardedVideo& video = kestrel.rewardedVideo();
  auto& e = video.events();
  // The network has one rewarded video object, shared by all the rows, so the handlers are
  // attached once before the loop. Attached inside it, they would add up and the second row would
  // hear everything twice.
  e.opening.attach([&](const platform::AdObject&, const platform::AdEventArgs&) { heard.push_back("opening"); });
  e.started.attach([&](const platform::AdObject&, const platform::AdEventArgs&) { heard.push_back("started"); });
  e.rewarded.attach([&](const platform::AdObject&, const platform::AdReward&) { heard.push_back("rewarded"); });
  e.closed.attach([&](const platform::AdObject&, const platform::AdEventArgs&) { heard.push_back("closed"); });
  ads.set("kestrel.rewarded", ScriptedState::Ready);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.recorded);
    heard.clear();
    ads.setResult("kestrel.rewarded", c.result);
    // Each row loads again because a show uses up the loaded ad.
    video.load(platform::AdRequest::buildDefault(), "rewarded-unit");
    frames();
    ASSERT_TRUE(video.isLoaded());
    video.show();
    frames(2);
    EXPECT_EQ(heard, c.heard);
    EXPECT_EQ(actions("kestrel", "rewarded").back(), c.recorded);
  }
  EXPECT_THAT(ads.calls("kestrel"), testing::Contains("rewarded.load rewarded-unit"));
}

TEST_F(Scripted, OspreyPlacementsHoldAdsWhileReadyAndReportOneResult) {
  ads.set("osprey.rewarded", ScriptedState::Ready);
  EXPECT_FALSE(osprey.ready("rewardedVideo")) << "not before it is initialised";
  osprey.initialize("osprey-game", true);
  EXPECT_TRUE(osprey.ready("rewardedVideo"));
  EXPECT_FALSE(osprey.ready("video"));
  // A known placement with nothing to show still gives a content object, and isShowableAd is what
  // tells the two apart.
  EXPECT_FALSE(osprey.placementContent("video")->isShowableAd());

  std::vector<platform::OspreyShowResult> results;
  auto record = [&](platform::OspreyShowResult r) { results.push_back(r); };
  for (const ScriptedResult r : {ScriptedResult::Watched, ScriptedResult::Skipped, ScriptedResult::Failed}) {
    ads.setResult("osprey.rewarded", r);
    // A fresh content is asked for on every pass, and no new load is needed in between because the
    // scripted placement stays ready.
    osprey.placementContent("rewardedVideo")->show(record);
    EXPECT_TRUE(results.size() < 3) << "never inside the call";
    frames(2);
  }
  osprey.placementContent("video")->show(record);  // not showable: a failure, still one result
  frames(2);
  using R = platform::OspreyShowResult;
  EXPECT_THAT(results, ElementsAre(R::Finished, R::Skipped, R::Failed, R::Failed));
  // Three shows give 3 + 2 + 2 = 7 entries: a watched ad is shown, rewarded and closed, while a
  // skipped or failed one ends with that word alone. The refused show of "video" is not among them
  // because the list is filtered by ad.
  EXPECT_THAT(actions("osprey", "rewarded"),
              ElementsAre("shown", "rewarded", "closed", "shown", "skipped", "shown", "failed"));
  EXPECT_TRUE(osprey.ready("rewardedVideo")) << "a placement keeps its state after a show";
}

TEST_F(Scripted, MerlinFetchesBeforeItShowsAndKeepsTheConsent) {
  ads.set("merlin.video", ScriptedState::Ready);
  merlin.start("merlin-pub", 0);
  merlin.fetchVideo();
  // The fetch is answered in the next frame, so the state set above does not make the video
  // available yet.
  EXPECT_FALSE(merlin.isVideoAvailable());
  frames();
  EXPECT_TRUE(merlin.isVideoAvailable());
  EXPECT_FALSE(merlin.isInterstitialAvailable()) << "never fetched";
  merlin.showVideo();
  EXPECT_FALSE(merlin.isVideoAvailable()) << "until the next fetch lands";
  frames(2);
  EXPECT_THAT(actions("merlin", "video"), ElementsAre("requested", "loaded", "shown", "closed"));
  merlin.setConsent(false);
  merlin.setConsentData({{"a", "1"}});
  EXPECT_EQ(ads.merlinConsent(), false);
  EXPECT_EQ(ads.merlinConsentData().size(), 1u);
  merlin.clearConsentData();
  EXPECT_TRUE(ads.merlinConsentData().empty());
  EXPECT_THAT(ads.calls("merlin"), testing::Contains("start merlin-pub 0"));
}

TEST_F(Scripted, ABannerIsOnScreenWhileLoadedShownAndNotDestroyed) {
  ads.set("kestrel.banner", ScriptedState::Ready);
  auto banner = kestrel.createBanner("banner-unit", {320, 50}, 1);
  banner->load(platform::AdRequest::buildDefault());
  // Called before the load has landed, show is remembered and carried out once the banner is
  // loaded, which is where the first "shown" in the final list comes from.
  banner->show();
  EXPECT_TRUE(actions("kestrel", "banner") == std::vector<std::string>{"requested"}) << "shown once loaded";
  frames();
  banner->hide();
  banner->show();
  banner->destroy();
  banner->show();  // destroyed: nothing
  // Of the three shows, the first and second leave a "shown" and the one after destroy leaves
  // nothing. Hiding and destroying are not recorded.
  EXPECT_THAT(actions("kestrel", "banner"), ElementsAre("requested", "loaded", "shown", "shown"));
  EXPECT_THAT(ads.calls("kestrel"), testing::Contains("banner.create banner-unit 320x50 @1"));
}

TEST_F(Scripted, AnAdDroppedByTheGameIsNotHeardFromAgain) {
  ads.set("kestrel.image", ScriptedState::Ready);
  auto inter = kestrel.createInterstitial("image-unit");
  listen(inter->events(), heard);
  inter->load(platform::AdRequest::buildDefault());
  // The object is gone while its load is still waiting for the next frame. The answer must then
  // reach neither the handlers nor the freed ad.
  inter.reset();  // replaced without a destroy, as a new request does
  frames(2);
  EXPECT_TRUE(heard.empty());
  // Setting an ad by hand checks the name as the script's grammar does, so a misspelt ad in a test
  // is an error and not a state nobody reads.
  EXPECT_THROW(ads.set("kestrel.picture", ScriptedState::Ready), std::invalid_argument);
}

}  // namespace
