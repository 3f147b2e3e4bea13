#pragma once
// The states of the loading texts: "Loading" and one to four dots after it.
// TextAnimator cycles through all five; LoadingText shows the first four once.
#include <array>

namespace presentation {

inline constexpr std::array<const char*, 5> kLoadingDots{"Loading", "Loading.", "Loading..", "Loading...",
                                                         "Loading...."};

}  // namespace presentation
