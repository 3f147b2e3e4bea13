#pragma once
// JSON as the report writes it: keys in the order written, and numbers of
// the 32-bit float type so that 0.0001f prints as 0.0001, the shortest text
// that reads back to the same float.
#include <cstdint>
#include <nlohmann/json.hpp>

namespace sim {

using ReportJson =
    nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t, std::uint64_t, float>;

}  // namespace sim
