// curbside-sim: the game headless, for tests, benchmarks and level checks.
#include "sim/SimMain.h"

int main(int argc, char** argv) { return sim::simMain(argc, argv); }
