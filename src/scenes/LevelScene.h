#pragma once
// The level scene (build index 1, named "Game"): the 45 levels, inactive,
// with their start points, of which only the one `Level` names is built from
// its file (the others are empty places in the lists), the eight cars of the
// garage (inactive, in garage order), the sun, the camera tagged
// "MainCamera" with its chase camera and the fireworks camera over it, the
// level's sound, the interface with every button bound, the level controller
// (which makes one level and one car of it at start-up), the parking, hit and
// checkpoint rules, and the in-level cash offer. The kept ad controller is
// made here when a run starts in this scene.
//
// A level file that is missing or bad leaves that level empty, with an error
// line naming the file, and throws ContentError, as does a `Level` or
// `PlayerCar` that names nothing: the game says why and does not start a
// broken level. The files of the levels not played are not read.
#include <filesystem>
#include <span>
#include <vector>

#include "engine/World.h"
#include "scenes/CarCatalogue.h"

namespace scenes {

// What the level scene is made of: the level files' folder and the garage's
// cars, in garage order.
struct LevelSceneContent {
  std::filesystem::path levelFolder;
  std::span<const CarSettings> cars;
};

void buildLevelScene(engine::World& world);
// The same scene as build steps, for a load in the background: the kept ad
// controller, the levels' root, each of the 45 levels' places (the one played
// built), the cars (after the check of the stored start), the sun and
// cameras, the audio, the level controller, and the play rules with the
// interface.
std::vector<engine::SceneStep> levelSceneSteps();
std::vector<engine::SceneStep> levelSceneSteps(const LevelSceneContent& content);
// The same with the level files of another folder (tests).
void buildLevelSceneFrom(engine::World& world, const std::filesystem::path& levelFolder);
// The same with other content altogether (tests: tiny levels, fewer cars).
void buildLevelSceneFrom(engine::World& world, const LevelSceneContent& content);

}  // namespace scenes
