# One object library per layer of src/, the include roots that keep each
# layer from seeing the headers above it, and the probe programs that keep it
# from calling above it.
#
# Object libraries, not static ones: behaviours register themselves from
# static objects (CURBSIDE_REGISTER_CLASS) that nothing references, so every
# object file of every layer must reach each program. A directly linked object
# library's objects always do. Static libraries would need WHOLE_ARCHIVE on
# every link line, and CMake refuses a library that reaches one link line both
# with that feature (from a front end) and without it (from the layer above,
# which links it too). The price is that objects do not travel: a front end
# names every layer, which curbside_link_layers() does.
#
# Include roots: ${CMAKE_BINARY_DIR}/layers/<layer>/ holds one symlink per
# folder of the layer (layers/logic/level -> src/level). A layer's library
# puts its own root on its include path and gets those of the layers it links
# from them; src/ itself is on no one's path. So `#include "level/..."` in
# src/engine is "No such file or directory" at compile time.

# Links the objects of every layer into `target`, or with UP_TO only those of
# that layer and of the layers below it.
function(curbside_link_layers target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "UP_TO" "")
  get_property(layers GLOBAL PROPERTY CURBSIDE_LAYERS)
  if(arg_UP_TO)
    get_property(below GLOBAL PROPERTY CURBSIDE_LAYER_${arg_UP_TO}_BELOW)
    set(layers ${arg_UP_TO} ${below})
  endif()
  list(TRANSFORM layers PREPEND curbside_)
  target_link_libraries(${target} PRIVATE ${layers})
  # A program of the whole game waits for the probes: `--target curbside`
  # refuses an upward call as the full build does.
  if(NOT arg_UP_TO)
    add_dependencies(${target} curbside_probes)
  endif()
endfunction()

# curbside_layer(<name> FOLDERS <folder of src/>... [BELOW <layer>...]):
# the library curbside_<name> of every .cpp under those folders, linking the
# layers named BELOW (all of those it may use, not only the next one down: the
# probe links exactly these). A layer with no sources yet (a folder still to
# be written) is an interface library with the same root and links, so that
# front ends and probes name it all the same.
function(curbside_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "FOLDERS;BELOW")
  set(root ${CMAKE_BINARY_DIR}/layers/${name})
  file(MAKE_DIRECTORY ${root})
  set(patterns)
  foreach(folder IN LISTS arg_FOLDERS)
    # A link to a folder not there yet dangles harmlessly until it is made;
    # the glob below notices its first file and configures again.
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC RESULT made)
    if(NOT made EQUAL 0)
      message(FATAL_ERROR "layer ${name}: cannot link ${root}/${folder} to src/${folder}: ${made}")
    endif()
    list(APPEND patterns ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp)
  endforeach()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${patterns})
  list(TRANSFORM arg_BELOW PREPEND curbside_ OUTPUT_VARIABLE below)
  set(target curbside_${name})
  if(sources)
    add_library(${target} OBJECT ${sources})
    target_include_directories(${target} PUBLIC ${root})
    target_link_libraries(${target} PUBLIC curbside_options ${below})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${root})
    target_link_libraries(${target} INTERFACE curbside_options ${below})
  endif()
  set_property(GLOBAL APPEND PROPERTY CURBSIDE_LAYERS ${name})
  set_property(GLOBAL PROPERTY CURBSIDE_LAYER_${name}_BELOW ${arg_BELOW})
endfunction()

# curbside_probe_<layer>: an empty main() linked with every object of the
# layer and of the layers below it. A call from a layer into one above it is
# an undefined reference here. Only a link: built with everything else.
function(curbside_layer_probes)
  set(main ${CMAKE_BINARY_DIR}/layers/probe_main.cpp)
  file(CONFIGURE OUTPUT ${main} CONTENT
    "// Empty: the probe's link is the test (cmake/Layers.cmake).\nint main() { return 0; }\n")
  add_library(curbside_probe_main OBJECT ${main})
  get_property(layers GLOBAL PROPERTY CURBSIDE_LAYERS)
  foreach(layer IN LISTS layers)
    add_executable(curbside_probe_${layer} $<TARGET_OBJECTS:curbside_probe_main>)
    curbside_link_layers(curbside_probe_${layer} UP_TO ${layer})
    set_target_properties(curbside_probe_${layer} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/layers)
    # Never run, never debugged: no symbols to keep, and a thirtieth of the disk.
    target_link_options(curbside_probe_${layer} PRIVATE -s)
    list(APPEND probes curbside_probe_${layer})
  endforeach()
  add_custom_target(curbside_probes)
  add_dependencies(curbside_probes ${probes})
endfunction()
