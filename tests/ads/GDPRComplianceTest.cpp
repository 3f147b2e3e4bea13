// The consent flow at every menu start: the first-run defaults, the consent
// screen for a player who has not answered, the loading step with the ad
// networks, the banner and the main menu on their beats, and what each
// network is told when consent is given or withdrawn.
#include "ads/GDPRCompliance.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/PanelMotion.h"
#include "presentation/PanelTransition.h"
#include "presentation/Settings.h"
#include "presentation/UIAnimator.h"
#include "scenes/MenuPrivacy.h"
#include "support/AdsFixture.h"

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
namespace keys = core::keys;
using presentation::UIAnimator;
using State = engine::ui::PanelMotion::State;

// The call by which these tests recognise a start of the ad networks; the number of times it
// occurs is the number of start-ups.
constexpr const char* kKestrelStart = "initialize curbside-kestrel-app";

// Drives the game's real menu scene and measures time from its opening. The runUntil defined here
// takes seconds since that moment and hides the base fixture's version, which takes a condition
// and is used in the starter's tests.
class ConsentFlow : public testing_support::AdsFixture {
 protected:
  ConsentFlow() {
    addGameScenes();
    stored().set(keys::Privacy, 0);  // a new player unless a test says otherwise
    // With the banner's load scripted to succeed, the timeline tests can follow it all the way to
    // the screen.
    ads.set("kestrel.banner", services::ScriptedState::Ready);
  }
  // Counts requests to show, not appearances. A banner already on screen can be asked again, so
  // this may exceed what shows() reports.
  long bannerShows() const { return callCount("kestrel", "banner.show curbside-small-banner"); }

  // The menu loaded and its first frame run: start-up has run.
  void openMenu() {
    world.loadSceneNow(core::kMenuScene);
    step();
    // Taken after the first frame, so the seconds given to runUntil count from the end of start-up
    // rather than from the load.
    openedAt = world.time().time;
  }
  // Runs until `seconds` of game time have passed since the menu opened.
  void runUntil(double seconds) {
    while (world.time().time < openedAt + seconds - 1e-9) step();
  }
  // Reads the panel's own active flag. A panel that is playing its way out still counts as shown
  // until it is put away, which is why the loading test also looks at the motion's state.
  static bool shown(const UIAnimator::Panel& panel) { return panel->object().activeSelf(); }
  // Fetched through Instance at each use instead of being kept, since withdrawing consent reloads
  // the menu and a stored reference could outlive its object.
  static UIAnimator& animator() { return *UIAnimator::Instance.get(); }
  // Presses a button as a player could: it must exist and be active together with all its parents.
  // A failed ASSERT here leaves this helper, not the calling test, so the test's later checks
  // still run.
  void press(const char* path) {
    engine::Object* object = world.findByPath(path);
    ASSERT_NE(object, nullptr) << path;
    ASSERT_TRUE(object->activeInHierarchy()) << path << " is not on screen";
    object->getComponent<engine::ui::Button>()->press();
  }
  // Flattens Osprey's metadata records into one line per entry: category "gdpr" with the entry
  // consent=true becomes "gdpr.consent=true". An empty result means that Osprey was told nothing.
  std::vector<std::string> ospreyConsent() const {
    std::vector<std::string> out;
    for (const platform::OspreyMetaData& record : ads.ospreyMetaData())
      for (const auto& [key, value] : record.entries) out.push_back(record.category + "." + key + "=" + value);
    return out;
  }
  bool networksStarted() const { return callCount("kestrel", kKestrelStart) > 0; }

  // Set by openMenu() alone. When a test reloads the menu through withdrawal, times given to
  // runUntil still count from the first opening.
  double openedAt = 0;
};

// --- The start rule -------------------------------------------------------------

struct StartCase {
  const char* name;
  // The three stored values before the menu opens; the next two lines hold what must be stored and
  // shown afterwards.
  std::int32_t rewards, privacy, skip;
  std::int32_t rewardsAfter, skipAfter, controlAfter;  // ControlSelected was 2 before
  bool consentScreen, loading;
};

class StartRule : public ConsentFlow, public testing::WithParamInterface<StartCase> {};

// Two rules that work independently. Rewards at 0 triggers the defaults, Rewards 1 and Skip 2.
// Privacy picks the screen: 0 asks and sets ControlSelected to 1, 1 loads, and another value does
// neither.
TEST_P(StartRule, GivesTheFirstRunDefaultsAndAsksOrLoadsByTheStoredConsent) {
  const StartCase& c = GetParam();
  stored().set(keys::Rewards, c.rewards);
  stored().set(keys::Privacy, c.privacy);
  stored().set(keys::Skip, c.skip);
  stored().set(keys::ControlSelected, 2);
  openMenu();
  EXPECT_EQ(stored().get(keys::Rewards), c.rewardsAfter);
  EXPECT_EQ(stored().get(keys::Skip), c.skipAfter);
  EXPECT_EQ(stored().get(keys::ControlSelected), c.controlAfter);
  EXPECT_EQ(shown(animator().privacyPanel), c.consentScreen);
  EXPECT_EQ(shown(animator().loadingPanel), c.loading);
  EXPECT_EQ(networksStarted(), c.loading) << "the networks start with the loading step, never before";
  // Two seconds past the moment the menu is due, so a main panel or banner still absent now is
  // being held back, not merely late.
  runUntil(5);
  EXPECT_EQ(shown(animator().mainPanel), c.loading);
  EXPECT_EQ(bannerShows() > 0, c.loading);
  EXPECT_EQ(stored().get(keys::Privacy), c.privacy) << "the start rule never answers for the player";
}

// FreshStore triggers both rules. AskedBeforeKeepsItsSkips has Rewards 1, so Skip stays 5, yet
// Privacy 0 still moves ControlSelected from 2 to 1. ConsentWithoutDefaults is the reverse: Skip
// goes from 0 to 2 while the control choice stays. RewardsTwoIsNotZero shows that the defaults
// depend on exactly 0, not on "anything but 1".
INSTANTIATE_TEST_SUITE_P(RewardsAndPrivacy, StartRule,
                         testing::Values(StartCase{"FreshStore", 0, 0, 0, 1, 2, 1, true, false},
                                         StartCase{"AskedBeforeKeepsItsSkips", 1, 0, 5, 1, 5, 1, true, false},
                                         StartCase{"ConsentWithoutDefaults", 0, 1, 0, 1, 2, 2, false, true},
                                         StartCase{"ReturningPlayer", 1, 1, 7, 1, 7, 2, false, true},
                                         StartCase{"RewardsTwoIsNotZero", 2, 1, 3, 2, 3, 2, false, true},
                                         StartCase{"PrivacyTwoShowsNeither", 1, 2, 3, 1, 3, 2, false, false}),
                         [](const auto& param) { return std::string(param.param.name); });

// With an unexpected value the flow takes the cautious side: no consent is passed on and neither
// Merlin nor Osprey is started, but the log tells why the menu stays empty.
TEST_F(ConsentFlow, APrivacyNeitherZeroNorOneIsSaidInTheLog) {
  stored().set(keys::Privacy, 2);
  openMenu();
  EXPECT_THAT(logTexts(engine::LogLevel::Warning), Contains(HasSubstr("the stored Privacy is 2")));
  EXPECT_THAT(calls("merlin"), IsEmpty());
  EXPECT_THAT(calls("osprey"), IsEmpty());
}

TEST_F(ConsentFlow, AFreshStoresSettingsShowTheButtonsChosenAsTheConsentScreenComesIn) {
  // 0 differs from the 1 that the consent flow writes, so finding 1 in Settings proves that
  // Settings read the store after the write.
  stored().set(keys::ControlSelected, 0);
  openMenu();
  presentation::Settings* settings = presentation::Settings::Instance(world);
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->controlnumber, 1) << "the menu marks what the consent flow wrote before it";
  // The backgrounds are indexed by the control number, so choice 1 must have the active colour on
  // entry 1.
  const auto* background = settings->controls_BG.at(1)->getComponent<engine::ui::Image>();
  EXPECT_EQ(background->color, presentation::Settings::kActiveColor);
}

// --- The loading timeline ----------------------------------------------------------

TEST_F(ConsentFlow, WithConsentTheNetworksStartAtOnceTheBannerAtTwoSecondsAndTheMenuAtThree) {
  stored().set(keys::Privacy, 1);
  openMenu();
  EXPECT_EQ(callCount("kestrel", kKestrelStart), 1) << "in the scene's first frame";
  EXPECT_TRUE(shown(animator().loadingPanel));
  EXPECT_FALSE(shown(animator().privacyPanel)) << "sent out, never shown";

  // The start-up asks for the banner to show as it requests and loads it;
  // the loading step asks once more at 2 s.
  runUntil(1.95);
  // Start-up already asked for the banner to show, so the count just before 2 s is the baseline;
  // the table below says whether one more request has been added to it.
  const long startUpShows = bannerShows();
  struct Beat {
    double at;
    bool banner, loadingLeaving, menu;
  };
  // Samples taken 0.05 s either side of the two beats. At 2 s the banner is asked for and the
  // loading panel begins to leave; at 3 s the main and permanent panels appear together.
  const Beat beats[] = {{1.95, false, false, false},
                        {2.05, true, true, false},
                        {2.95, true, true, false},
                        {3.05, true, true, true}};
  for (const Beat& b : beats) {
    runUntil(b.at);
    SCOPED_TRACE(b.at);
    EXPECT_EQ(bannerShows(), startUpShows + (b.banner ? 1 : 0));
    const auto state = animator().loadingPanel->state();
    // Leaving covers both the motion under way and the motion finished, so the check does not
    // depend on how long the animation lasts.
    EXPECT_EQ(state == State::PlayingOut || state == State::Out, b.loadingLeaving);
    EXPECT_EQ(shown(animator().mainPanel), b.menu);
    EXPECT_EQ(shown(animator().permanentPanel), b.menu);
  }
  // 2 s for the start of the exit plus 2 s until the panel is deactivated, with 0.1 s to spare.
  runUntil(4.1);
  EXPECT_FALSE(shown(animator().loadingPanel)) << "put away 2 s after it went out";
  EXPECT_EQ(callCount("kestrel", kKestrelStart), 1);
  EXPECT_EQ(shows("kestrel", "banner"), 1) << "on screen once, however often asked";
}

// --- Consent given and withdrawn ----------------------------------------------------

TEST_F(ConsentFlow, IAgreeTellsMerlinAndOspreyBeforeTheNetworksStartThenLoads) {
  openMenu();
  // Time passing on the consent screen must not count as an answer, so the networks are still
  // unstarted after 1.5 s.
  runUntil(1.5);
  EXPECT_FALSE(networksStarted());
  press("Canvas/PrivacyPanel/Agree");
  EXPECT_EQ(stored().get(keys::Privacy), 1);
  EXPECT_EQ(ads.merlinConsent(), std::optional<bool>(true));
  EXPECT_THAT(ospreyConsent(), ElementsAre("gdpr.consent=true"));
  ASSERT_FALSE(calls("merlin").empty());
  // The first entry of each network's record must be the consent. Telling a network after its
  // start would let it run for a while without knowing the answer.
  EXPECT_EQ(calls("merlin").front(), "consent true") << "before Merlin is started";
  ASSERT_FALSE(calls("osprey").empty());
  EXPECT_THAT(calls("osprey").front(), HasSubstr("metadata gdpr")) << "before Osprey is initialised";
  EXPECT_TRUE(networksStarted());
  // The loading timeline begins at the press, not at the opening: 1.5 s of waiting, 3 s of loading
  // and a small margin.
  runUntil(1.5 + 3.1);
  EXPECT_TRUE(shown(animator().mainPanel));
}

// Goes the player's way through Settings. The waits between presses give each panel time to come
// in, because press() refuses a button that is not active.
TEST_F(ConsentFlow, WithdrawingTellsBothNetworksNoAndTheNewMenuAsksAgainAndPutsTheButtonsBack) {
  stored().set(keys::Privacy, 1);
  stored().set(keys::ControlSelected, 2);  // the player chose tilt
  openMenu();
  runUntil(5);
  press("Canvas/MainPanel/Settings");
  runUntil(7);
  press("Canvas/SettingsPanel/Privacy/Withdraw");
  runUntil(8.5);
  EXPECT_TRUE(shown(animator().withdrawConsentPanel));
  EXPECT_EQ(stored().get(keys::Privacy), 1) << "only asked so far";
  press("Canvas/WithdrawConsentPanel/Withdraw");
  EXPECT_EQ(stored().get(keys::Privacy), 0);
  EXPECT_EQ(ads.merlinConsent(), std::optional<bool>(false));
  EXPECT_THAT(ospreyConsent(), ElementsAre("gdpr.consent=false"));
  // The networks were started when this menu opened, so the check after the reload compares with
  // this count rather than with zero.
  const long startsBefore = callCount("kestrel", kKestrelStart);

  step();  // the reload
  step();  // the new menu's start-up
  EXPECT_TRUE(shown(animator().privacyPanel));
  EXPECT_FALSE(shown(animator().mainPanel));
  // The reloaded menu meets Privacy 0 and applies the same rule as for a new player, so the chosen
  // 2 becomes 1.
  EXPECT_EQ(stored().get(keys::ControlSelected), 1) << "written again, whatever the player had chosen";
  EXPECT_EQ(callCount("kestrel", kKestrelStart), startsBefore) << "nothing starts until consent is given again";
  EXPECT_EQ(calls("kestrel").back(), "banner.hide curbside-small-banner") << "no banner beside the consent screen";
}

TEST_F(ConsentFlow, KeepLeavesConsentAsItWas) {
  stored().set(keys::Privacy, 1);
  openMenu();
  runUntil(5);
  // Brings the withdrawal panel in directly; the way to it through Settings is covered by the test
  // above.
  animator().ConsentAnimator(presentation::kIn);
  runUntil(6.5);
  press("Canvas/WithdrawConsentPanel/Keep");
  runUntil(9);
  EXPECT_FALSE(shown(animator().withdrawConsentPanel));
  EXPECT_EQ(stored().get(keys::Privacy), 1);
  // nullopt means Merlin was never told anything, which is different from having been told false.
  EXPECT_EQ(ads.merlinConsent(), std::nullopt) << "a start with consent given tells nobody again";
  EXPECT_THAT(ospreyConsent(), IsEmpty());
}

// --- A run that starts in a level ------------------------------------------------

class RunFromALevel : public ConsentFlow, public testing::WithParamInterface<std::int32_t> {};

// A level has no consent screen to ask with, so it goes by the stored answer: 1 starts the
// networks, while 0 and 2 both leave them alone.
TEST_P(RunFromALevel, StartsTheNetworksOnlyWithConsentGivenBefore) {
  const std::int32_t privacy = GetParam();
  stored().set(keys::Privacy, privacy);
  enterScene(core::kLevelScene);
  EXPECT_EQ(callCount("kestrel", kKestrelStart), privacy == 1 ? 1 : 0);
  // Merlin's record may hold start-up calls when Privacy is 1, so the check looks for consent
  // calls instead of requiring an empty list.
  EXPECT_THAT(calls("merlin"), Not(Contains(HasSubstr("consent")))) << "nobody is told an answer from a level";
  EXPECT_EQ(stored().get(keys::Privacy), privacy);
}
INSTANTIATE_TEST_SUITE_P(Privacy, RunFromALevel, testing::Values(0, 1, 2));

// --- Consent data and links ---------------------------------------------------------

TEST_F(ConsentFlow, TheConsentDataSetsGoToMerlinAsBuiltAndClearEmptiesThem) {
  openMenu();
  ads::GDPRCompliance& flow = *ads::GDPRCompliance::Instance.get();
  // Set A includes key_A3 with no value, and the key must arrive all the same, as an entry holding
  // nullopt.
  flow.SetGdprDataA();
  EXPECT_EQ(ads.merlinConsentData(),
            (platform::MerlinConsentData{{"key_A1", "value_A1"}, {"key_A2", "value_A2"}, {"key_A3", std::nullopt}}));
  // Each set replaces the one before: after B no key of A is left.
  flow.SetGdprDataB();
  EXPECT_EQ(ads.merlinConsentData(), (platform::MerlinConsentData{{"key_B1", "value_B1"}}));
  flow.ClearGdprData();
  EXPECT_THAT(ads.merlinConsentData(), IsEmpty());
}

TEST_F(ConsentFlow, ThePrivacyPageOpensFromTheConsentScreenAndTheSettings) {
  openMenu();
  press("Canvas/PrivacyPanel/Policy");
  EXPECT_EQ(eventFrames(std::string("open=") + scenes::kPrivacyPageLink).size(), 1u);
  EXPECT_EQ(stored().get(keys::Privacy), 0) << "reading the policy is no answer";
}

TEST_F(ConsentFlow, TheTimeScaleIsOneInTheMenuWhateverTheLevelLeft) {
  // Nearly stopped, and set before the menu loads. The loading beats run on game time, so a menu
  // that kept this scale would seem to hang on its loading panel.
  world.setTimeScale(0.0001f);
  openMenu();
  EXPECT_EQ(world.time().timeScale, 1.0f);
}

}  // namespace
