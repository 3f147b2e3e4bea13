#pragma once
// The loop every fuzz test shares: `count` inputs made from a fixed seed,
// each checked on its own, each within a time limit; a failure shows the
// input (escaped) and the seed and index that make it again.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <exception>
#include <iostream>
#include <string>

#include "support/Mutator.h"

namespace fuzz {

// How long one input may take to be read, in any build.
inline constexpr std::chrono::milliseconds kMostPerInput{1000};
// Failures shown in full before the rest are only counted.
inline constexpr int kFailuresShown = 5;

// Inputs `first` to `first + count - 1` of the run seeded `seed`: a run too
// long for one test under the sanitizers is shared among several, each its
// own range. `make(rng, applied)` makes one input and names its mutations in
// `applied`; `check(input)` is "" when the input was read as it must be, or
// what went wrong; `show(input)` writes the input for the failure message.
template <class Make, class Check, class Show>
void fuzzInputs(const char* what, std::uint32_t seed, std::uint32_t first, std::uint32_t count, Make make, Check check,
                Show show) {
  int failures = 0;
  for (std::uint32_t i = first; i < first + count; ++i) {
    Rng rng = inputRng(seed, i);
    std::string applied;
    const auto input = make(rng, applied);
    const auto began = std::chrono::steady_clock::now();
    std::string problem;
    try {
      problem = check(input);
    } catch (const std::exception& e) {
      problem = std::string("an exception escaped: ") + e.what();
    } catch (...) {
      problem = "an exception that is no std::exception escaped";
    }
    const auto took = std::chrono::steady_clock::now() - began;
    if (problem.empty() && took > kMostPerInput)
      problem = "took " + std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()) + " ms";
    if (problem.empty()) continue;
    if (++failures <= kFailuresShown)
      ADD_FAILURE() << what << ": " << problem << "\n  seed " << seed << ", input " << i << " (" << applied
                    << ")\n  input: " << show(input);
  }
  EXPECT_EQ(failures, 0) << what << ": " << failures << " of " << count << " inputs failed";
  testing::Test::RecordProperty("inputs", static_cast<int>(count));
  std::cout << what << ": " << count << " inputs (" << first << " to " << first + count - 1 << ") from seed " << seed
            << ", " << failures << " failed\n";
}

}  // namespace fuzz
