#pragma once
// The ad starter as the game ships it: the game's own identifiers at the
// three networks, where its banners sit and how large they are, test mode
// off. The starter is kept across scenes, so it is made once per run: by the
// first menu scene, or by the level scene when a run starts there.
#include "engine/World.h"

namespace scenes {

// Who runs the networks' start-up (AdsStarter.InitiliazeAds) for the starter made here.
enum class AdsStart {
  ByTheMenu,        // the menu's own start calls run it, on every menu start
  AtItsOwnStartUp,  // a run that starts in the level scene: once, in its first frame, if consent was given
                    // (ads/AdsStartWithConsent.h)
};

// Makes the kept ad starter unless one lives already.
void addAdsStarter(engine::World& world, AdsStart start = AdsStart::ByTheMenu);

}  // namespace scenes
