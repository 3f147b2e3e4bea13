#pragma once
// What the game asks of the Osprey network outside its ad calls: whether the
// placement service has been initialised, and whether a placement has an ad
// ready to show. A world without this service has no Osprey network at all:
// it never reports itself initialised and no placement is ever ready.
#include <string_view>

namespace platform {

class OspreyAds {
 public:
  virtual ~OspreyAds() = default;
  virtual bool initialized() const = 0;
  virtual bool ready(std::string_view placement) const = 0;
};

}  // namespace platform
