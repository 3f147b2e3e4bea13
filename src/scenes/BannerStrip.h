#pragma once
// The strip along the bottom of the screen where the ad banners show: 50
// units of a 1280x720 window, which is 75 of the 1920x1080 reference canvas.
// No control, heads-up display or panel rests in it in either scene, so a
// banner never covers what the player needs.
namespace scenes {

inline constexpr float kBannerStripHeight = 75;

}  // namespace scenes
