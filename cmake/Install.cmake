# `cmake --install` (and `make install`): the game, its content and its entry
# in a desktop's menus. The installed game finds its content in
# <prefix>/share/curbside/assets relative to its own folder
# (src/engine/Assets.cpp), so any prefix works and nothing is baked in.
#
# Installed: curbside, the game; curbside-sim, the headless simulator, which
# plays the same content from a script and is what a player or a bug report
# uses to reproduce a run without a display. Left out: curbside-levels, the
# content tools, which rewrite assets/ in a source tree and have no use
# beside an installed copy.
include(GNUInstallDirs)

install(TARGETS curbside curbside-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Only what the game reads at run time: the folder's README is for developers.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/
  DESTINATION ${CMAKE_INSTALL_DATADIR}/curbside/assets
  PATTERN "README.md" EXCLUDE)

install(FILES ${PROJECT_SOURCE_DIR}/desktop/curbside.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/desktop/curbside.png
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/48x48/apps)
install(FILES ${PROJECT_SOURCE_DIR}/desktop/curbside.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
