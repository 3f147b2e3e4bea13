#pragma once
// The garage's car table, written once: for each token "car2" to "car10" the
// unlock key it sets, the price object (`carValues` entry) that hides once
// it is set, and how the player earns it. Tokens "car2" to "car8" are the
// garage's cars 1 to 7 in order; "car9" and "car10" are sold but have no car.
// Car 0 is always available and has no row.
#include <cstdint>
#include <span>
#include <string_view>

#include "core/PreferenceKeys.h"

namespace menu {

enum class Unlock : std::uint8_t { Video, Cash };

struct GarageCar {
  std::string_view token;
  core::IntKey key;
  int priceEntry;  // `carValues` index
  Unlock how;
  std::int32_t price;  // cash price; 0 for the video cars
};

std::span<const GarageCar> garageCars();

// The row of `token` (exact, case-sensitive), or null.
const GarageCar* garageCarByToken(std::string_view token);
// The row of garage car 1 to 7, or null for car 0 and any other index.
const GarageCar* garageCarByIndex(int carIndex);

// What PurchaseAnything charges for a token: its cash price, or the dearest
// price for a token the table does not sell.
inline constexpr std::int32_t kDearestPrice = 100000;
std::int32_t purchasePrice(std::string_view token);

}  // namespace menu
