/*
 * Stores a starting energy, then after a delay reads it back and lights icons to match. onStart
 * makes the gain routine and holds it unstarted in energyGainer; EnergyChecker, scheduled by name
 * through invoke, moves it into startRoutine. The preference store carries the level between the
 * two, so the check acts on whatever value is stored by then.
 */
#include "menu/EconomySystem.h"

#include <array>
#include <cstdio>

#include "core/PreferenceKeys.h"
#include "core/Prefs.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "platform/PreferenceStore.h"

namespace menu {

void EconomySystem::describe(engine::ClassBuilder<EconomySystem>& c) {
  c.name("EconomySystem");
  CURBSIDE_FIELD(c, coinsText);
  CURBSIDE_CLASS_WIDE_FIELD(c, coinsValue);
  CURBSIDE_FIELD(c, cashText);
  CURBSIDE_CLASS_WIDE_FIELD(c, cashValue);
  CURBSIDE_FIELD(c, tokenText);
  CURBSIDE_CLASS_WIDE_FIELD(c, tokenValue);
  CURBSIDE_CLASS_WIDE_FIELD(c, energyValue);
  CURBSIDE_FIELD(c, energyTimeValue);
  CURBSIDE_FIELD(c, energySprites);
  // energyGainer, startTime, currentTime and timeElasped have no field kind:
  // a routine and points in time are not values the report can show.
  CURBSIDE_FIELD(c, isEnergyFull);
  CURBSIDE_FIELD(c, xpText);
  CURBSIDE_CLASS_WIDE_FIELD(c, xpValue);
  CURBSIDE_OPERATION(c, EnergyChecker);
  CURBSIDE_OPERATION(c, EnergyGainer);
}
CURBSIDE_REGISTER_CLASS(EconomySystem)

namespace {
core::Prefs prefsOf(engine::World& world) { return core::Prefs(world.service<platform::PreferenceStore>()); }
}  // namespace

std::string utcText(std::chrono::system_clock::time_point when) {
  using namespace std::chrono;
  // Floor rounds towards the past even before 1970, so the time of day left after taking off the
  // day is never negative. A time of 13:04:51.9 gives 13:04:51.
  const auto seconds = floor<std::chrono::seconds>(when);
  const auto day = floor<days>(seconds);
  const year_month_day date{day};
  const hh_mm_ss clock{seconds - day};
  std::array<char, 32> text{};
  std::snprintf(text.data(), text.size(), "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                static_cast<int>(clock.seconds().count()));
  return text.data();
}

void EconomySystem::onStart() {
  prefsOf(world()).set(core::keys::EnergyValue, kStartEnergy);
  // This only builds the routine; its body, which notes the start time, waits for startRoutine.
  energyGainer = EnergyGainer();
  invoke("EnergyChecker", kCheckAfter);
}

void EconomySystem::EnergyChecker() {
  energyValue = prefsOf(world()).get(core::keys::EnergyValue);
  const std::int32_t value = energyValue;
  // Exactly 12 lights the full set and leaves the gain routine unstarted; above 12 nothing is
  // touched. The starting 8 passes both tests and goes on to light 8 icons.
  if (value == kFullEnergy) {
    activateIcons(kFullEnergy);
    return;
  }
  if (value > kFullEnergy) return;
  engine::Log::info("EnergyValue " + std::to_string(value));
  activateIcons(value);
  // Only the routine made at start-up runs: a second check finds it taken.
  if (energyGainer.valid()) startRoutine(std::move(energyGainer));
  engine::Log::info("energyGainStarted");
}

void EconomySystem::activateIcons(std::int32_t count) {
  const bool logEach = count < kFullEnergy;
  // Icons are only switched on here, not off, and a count of zero or less lights none.
  for (std::int32_t i = 0; i < count; ++i) {
    // With 5 sprites and energy 8, icons 0 to 4 light up, then i = 5 logs the error and ends the
    // loop.
    if (static_cast<std::size_t>(i) >= energySprites.size()) {
      engine::Log::error("EconomySystem on '" + object().name() + "': energySprites holds " +
                         std::to_string(energySprites.size()) + " icons, energy " + std::to_string(count) +
                         " needs one per unit; the scene must give it " + std::to_string(kFullEnergy));
      return;
    }
    // An empty slot is skipped, and the icons after it still light.
    if (engine::Object* icon = energySprites[static_cast<std::size_t>(i)].get()) icon->setActive(true);
    if (logEach) engine::Log::info("spriteactive");
  }
}

engine::Routine EconomySystem::EnergyGainer() {
  // Read when the routine runs, not when it is made, so the stored time is that of the check.
  startTime = std::chrono::system_clock::now();
  const std::string stored = utcText(startTime);
  prefsOf(world()).set(core::keys::Time, stored);
  engine::Log::info(stored);
  co_await engine::Seconds{kGainFor};
}

}  // namespace menu
