#pragma once
// Opens a web or mail address outside the game (the rate-us page, the privacy
// policy, the support mail). Returns false when the address was refused or
// nothing could be started; opening happens in the background.
#include <string_view>

namespace platform {

class Browser {
 public:
  virtual ~Browser() = default;
  virtual bool open(std::string_view url) = 0;
};

}  // namespace platform
