/*
 * Looks cars up in one constant table, by token with a linear search or by garage index with an
 * offset of one. Both hand out pointers into that static table, which stay valid for the whole
 * run; purchasePrice builds on the token search.
 */
#include "menu/GarageCars.h"

#include <array>

namespace menu {
namespace {

namespace keys = core::keys;

constexpr std::array kGarage{
    GarageCar{"car2", keys::Car2, 0, Unlock::Video, 0},       GarageCar{"car3", keys::Car3, 1, Unlock::Video, 0},
    GarageCar{"car4", keys::Car4, 2, Unlock::Video, 0},       GarageCar{"car5", keys::Car5, 3, Unlock::Video, 0},
    GarageCar{"car6", keys::Car6, 4, Unlock::Cash, 50000},    GarageCar{"car7", keys::Car7, 5, Unlock::Cash, 75000},
    GarageCar{"car8", keys::Car8, 6, Unlock::Cash, 100000},   GarageCar{"car9", keys::Car9, 7, Unlock::Cash, 100000},
    GarageCar{"car10", keys::Car10, 8, Unlock::Cash, 100000},
};
// Rows 0 to 6 are the garage's cars 1 to 7.
constexpr int kCarsWithRows = 7;

}  // namespace

std::span<const GarageCar> garageCars() { return kGarage; }

const GarageCar* garageCarByToken(std::string_view token) {
  for (const GarageCar& car : kGarage)
    if (car.token == token) return &car;
  return nullptr;
}

const GarageCar* garageCarByIndex(int carIndex) {
  if (carIndex < 1 || carIndex > kCarsWithRows) return nullptr;
  // Car 1 is row 0 and car 7 is row 6, so reordering the rows would change which car an index
  // means.
  return &kGarage[static_cast<std::size_t>(carIndex - 1)];
}

std::int32_t purchasePrice(std::string_view token) {
  const GarageCar* car = garageCarByToken(token);
  // "car6" costs 50000; "car2", a video car, gives 100000 rather than its listed 0, as does an
  // unknown token.
  return car && car->how == Unlock::Cash ? car->price : kDearestPrice;
}

}  // namespace menu
