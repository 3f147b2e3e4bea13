#pragma once
// What the menu's video offers show, ready and not ready, in one table: each
// member of the family names its two looks here. A look sets only the parts
// it names (a text left as nullptr keeps what the scene gave it), and shows
// or hides the amount, its coin and the video button.
#include <string_view>

namespace menu {

struct OfferLook {
  const char* txt1 = nullptr;  // nullptr: left alone
  const char* txt2 = nullptr;
  const char* txt3 = nullptr;
  bool amountShown = false;  // the amount in digits and the coin beside it
  bool buttonShown = false;
};

// One member of the family: the look for each state.
struct OfferLooks {
  OfferLook ready;
  OfferLook notReady;
};

inline constexpr const char* kVideoReady = "Here is a Short Video Ready For You";
inline constexpr const char* kCheckBackLater = "Check Back Later!";

// The Kestrel cash offer (RewardCheck).
inline constexpr OfferLooks kKestrelCashLooks{{kVideoReady, "Watch this to Get Instant Reward", "The Reward is:", true,
                                               true},
                                              {"Sorry No Video Avaiable at this Time", kCheckBackLater, "", false,
                                               false}};
// The Osprey cash offer (RewardedCheckOsprey): the apology's first line differs.
inline constexpr OfferLooks kOspreyCashLooks{{kVideoReady, "Watch this to Get Instant Reward", "The Reward is:", true,
                                              true},
                                             {"Sorry There is No Video Avaiable at this Time", kCheckBackLater, "",
                                              false, false}};
// The car unlock offer (RewardCheckCar).
inline constexpr OfferLooks kCarUnlockLooks{{kVideoReady, "Watch this to Unlock this Car", nullptr, false, true},
                                            {"Sorry There is No Video Avaiable at this Time", kCheckBackLater, nullptr,
                                             false, false}};
// The bare Kestrel video button (RewardedVideoCheck).
inline constexpr OfferLooks kVideoButtonLooks{{nullptr, nullptr, nullptr, false, true},
                                              {nullptr, nullptr, nullptr, false, false}};

}  // namespace menu
