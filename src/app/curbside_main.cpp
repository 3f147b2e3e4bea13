// curbside: the game in a window.
#include <CLI/CLI.hpp>

#include <iostream>

int main(int argc, char** argv) {
  CLI::App app{"Curbside: park the car."};
  app.set_version_flag("--version", std::string("curbside ") + CURBSIDE_VERSION);
  CLI11_PARSE(app, argc, argv);
  std::cerr << "curbside: this build has no window yet; run the game headless with curbside-sim\n";
  return 1;
}
