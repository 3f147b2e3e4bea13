// The software renderer draws on the test's own thread (LP_NUM_THREADS=0 in
// tests/CMakeLists.txt). Mesa's shader cache would still start a writer
// thread in every process that draws, this one and the programs it runs;
// under the sanitizers the leak checker stops every thread at exit, and a
// thread at work then has crashed it (seen on a fresh machine, whose cache is
// empty). Nor should tests write into the user's cache. So: no shader cache,
// set before main() and inherited by the programs the tests start.
#include <cstdlib>

namespace {

const bool kShaderCacheOff = [] {
  ::setenv("MESA_SHADER_CACHE_DISABLE", "true", /*overwrite=*/0);
  return true;
}();

}  // namespace
