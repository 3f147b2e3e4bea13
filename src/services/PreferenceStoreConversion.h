#pragma once
// Reading a stored value as another kind, for a catalogued name whose row an
// older build or a tool wrote with the wrong one.
#include <optional>
#include <string>

#include "platform/PreferenceStore.h"

namespace services {

// `value` as `kind`, only when nothing is lost on the way: a whole float in
// range as an int, an int a float holds exactly, a number as its shortest
// text, a text that is wholly a number of the kind as that number.
std::optional<platform::PrefValue> convertExactly(const platform::PrefValue& value, platform::PrefKind kind);

// A value as a log line shows it: a number, or a text in quotes.
std::string describeValue(const platform::PrefValue& value);

}  // namespace services
