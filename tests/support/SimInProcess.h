#pragma once
// The simulator run inside the test's own process, on scenes the test gives:
// `curbside-sim run ARGS...` with its output captured and the class-wide
// slots put back before and after, so that no run sees another's state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ClassWide.h"
#include "sim/ReportJson.h"
#include "sim/SimMain.h"

namespace testing_support {

struct SimResult {
  int status;
  std::string out, err;
  sim::ReportJson report() const { return sim::ReportJson::parse(out); }
};

inline SimResult runSimWith(const sim::SceneSetup& scenes, std::vector<std::string> args) {
  engine::resetClassWideState();
  args.insert(args.begin(), {"curbside-sim", "run"});
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const int status = sim::simMain(static_cast<int>(argv.size()), argv.data(), scenes);
  SimResult r{status, testing::internal::GetCapturedStdout(), testing::internal::GetCapturedStderr()};
  engine::resetClassWideState();
  return r;
}

}  // namespace testing_support
