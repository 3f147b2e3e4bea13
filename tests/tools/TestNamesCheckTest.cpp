// scripts/check-test-names, which the build runs on tests/ before the test
// files compile eight to a unit: a test file may not define at namespace
// scope a name that a shared part in support/ defines, since in a unit the
// file's own would hide the shared one from the files after it. A small tree
// with one shared header and one test file per case shows what is read.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/RunProgram.h"

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

const std::string kNamesScript = std::string(CURBSIDE_SOURCE_ASSETS) + "/../scripts/check-test-names";

// What the shared part defines, formatted as the code is.
constexpr const char* kSharedPart = R"(#pragma once
namespace parts {
constexpr int kWide = 320, kHigh = 180;
using Json = nlohmann::json;
struct Frame {
  int w = 0;
};
inline bool close(int a, int b) { return a == b; }
}  // namespace parts
)";

struct NameCase {
  const char* what;
  const char* testFile;  // the body of tests/render/FileTest.cpp
  const char* clash;     // the name refused, or nullptr
};

class TestNames : public testing::TestWithParam<NameCase> {
 protected:
  TestNames() : root(fs::temp_directory_path() / ("curbside-test-names-" + std::to_string(::getpid()))) {
    fs::remove_all(root);
    fs::create_directories(root / "support");
    fs::create_directories(root / "render");
    std::ofstream(root / "support" / "Parts.h") << kSharedPart;
  }
  ~TestNames() override { fs::remove_all(root); }
  fs::path root;
};

TEST_P(TestNames, AFileMayNotDefineANameASharedPartDefines) {
  const NameCase& c = GetParam();
  std::ofstream(root / "render" / "FileTest.cpp") << "namespace {\n" << c.testFile << "}  // namespace\n";
  const testing_support::ProgramResult r = testing_support::runCommand(kNamesScript + " " + root.string());
  EXPECT_EQ(r.status, c.clash ? 1 : 0) << r.out;
  if (c.clash) {
    EXPECT_THAT(r.out, HasSubstr("render/FileTest.cpp: defines " + std::string(c.clash) + ", which "));
    EXPECT_THAT(r.out, HasSubstr("support/Parts.h defines too"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TestNames,
    testing::Values(NameCase{"own names", "constexpr int kFrameWide = 400;\nbool closeEnough(int a) {\n}\n", nullptr},
                    NameCase{"a constant", "constexpr int kWide = 400;\n", "kWide"},
                    NameCase{"a second declarator", "constexpr int kOther = 1, kHigh = 200;\n", "kHigh"},
                    NameCase{"a type", "struct Frame {\n  int h = 0;\n};\n", "Frame"},
                    NameCase{"a function", "bool close(float a, float b) {\n  return a == b;\n}\n", "close"},
                    NameCase{"an alias for another type", "using Json = std::string;\n", "Json"},
                    NameCase{"an alias for the same type", "using Json = nlohmann::json;\n", nullptr},
                    NameCase{"a member defined outside its class", "void Camera::close() {}\n", nullptr},
                    NameCase{"a name used, not defined", "void f() {\n  parts::close(1, 2);\n}\n", nullptr}),
    [](const testing::TestParamInfo<NameCase>& caseInfo) {
      std::string name = caseInfo.param.what;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

}  // namespace
