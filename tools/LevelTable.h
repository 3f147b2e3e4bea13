#pragma once
// The level table, docs/level-table.md: one row per level file with what a
// designer weighs a level by: its kind, the route's length, its changes of
// direction, the tightest clearance along it for the widest car, and the game
// time the autopilot needs with the smallest and the biggest car, and its
// barriers with whether they cost a chance, and how often a player wins it:
// the human-like driver (level/HumanDriver.h) plays it with seeds 1 to
// `playerRuns` (tools/PlayerRun.h). A level that fails to load gets a row
// saying so.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "level/LevelCheck.h"
#include "tools/LevelDrive.h"
#include "tools/LevelSet.h"

namespace tools {

struct TimedCar {
  int index = 0;
  std::string name;
};

struct TableSettings {
  float halfWidth = 0;             // half the widest car's width: the band the clearance is measured from
  std::string widestCar;           // its name, for the header
  std::vector<TimedCar> cars;      // the cars the autopilot drives each level with
  std::string command;             // the command that writes the table, named in its first line
  TimedCar playerCar;              // the car the human-like driver plays each level with
  int playerRuns = 20;             // its runs of each level, with seeds 1 to this
  std::ostream* runLog = nullptr;  // where each run's outcome is told, if anywhere
};

struct LevelRow {
  int number = 0;
  std::string error;  // why the file was refused; the rest is empty then
  std::string name;
  level::LevelKind kind = level::LevelKind::Parking;
  float routeLength = 0;
  int reversals = 0;
  std::optional<level::Clearance> clearance;
  int barriers = 0;                 // along the level's edges
  bool barriersCostChance = false;  // the level's choice
  std::vector<DriveResult> drives;  // one per timed car
  std::string driveError;           // a route the autopilot refused
  int playerWins = 0;               // of settings.playerRuns
  std::string playerLoss;           // the commonest way the player lost, with how often
};

LevelRow measureLevel(const LevelEntry& entry, const TableSettings& settings);

// The whole Markdown file.
std::string levelTable(const std::vector<LevelRow>& rows, const std::vector<std::string>& strays,
                       const TableSettings& settings);

}  // namespace tools
