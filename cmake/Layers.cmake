# One static library per layer, with the include rules of docs/layers.md as build facts:
# - every layer compiles against an include view of its own: a folder in the build tree holding
#   links to the layer folders it may include and nothing else, so "game/..." does not resolve
#   inside the engine;
# - third-party libraries are PRIVATE to the target that wraps them, so their headers are not
#   on any other layer's include path (SDL: the engine's SDL backends; Bullet: the kit);
# - tools/layer_check runs before any layer compiles and names the rule a source file breaks,
#   covering also what include paths cannot (headers that sit in /usr/include, the desktop
#   stand-ins of src/platform).
# Sources are collected from the layer's folder, so adding a file needs no edit here.
function(korvalent_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  # GCC 12 reports std::string copies as overlapping at -O2 and above (its bug 105329).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(KORVALENT_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

if(KORVALENT_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Everything is built with libFuzzer's coverage hooks so the fuzz targets see into every layer.
# clang 14's function sanitizer misreads the calls a coroutine frame makes, so it stays off.
if(KORVALENT_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function
                      -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

set(KORVALENT_VIEW_ROOT "${CMAKE_BINARY_DIR}/layer_include")

# Builds the include view of a layer: ${KORVALENT_VIEW_ROOT}/<name>/<layer> for each layer it
# may include. A layer listed under INTERFACES_OF is linked header by header, leaving out its
# desktop stand-ins and test fakes (desktop_*, fake_*, stored_*): the game sees the platform's
# interfaces only.
function(korvalent_include_view name)
  cmake_parse_arguments(VIEW "" "" "LAYERS;INTERFACES_OF" ${ARGN})
  set(root "${KORVALENT_VIEW_ROOT}/${name}")
  file(REMOVE_RECURSE "${root}")
  file(MAKE_DIRECTORY "${root}")
  foreach(layer IN LISTS VIEW_LAYERS)
    file(CREATE_LINK "${CMAKE_SOURCE_DIR}/src/${layer}" "${root}/${layer}" SYMBOLIC)
  endforeach()
  foreach(layer IN LISTS VIEW_INTERFACES_OF)
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE "${CMAKE_SOURCE_DIR}/src" "${CMAKE_SOURCE_DIR}/src/${layer}/*.h")
    foreach(header IN LISTS headers)
      get_filename_component(file_name "${header}" NAME)
      if(file_name MATCHES "^(desktop|fake|stored)_")
        continue()
      endif()
      get_filename_component(folder "${root}/${header}" DIRECTORY)
      file(MAKE_DIRECTORY "${folder}")
      file(CREATE_LINK "${CMAKE_SOURCE_DIR}/src/${header}" "${root}/${header}" SYMBOLIC)
    endforeach()
  endforeach()
endfunction()

# korvalent_layer(name dir [EXCLUDE regex] [SOURCES_MATCHING regex] VIEW view [SHARE_VIEW]
#                 DEPS ... PRIVATE_DEPS ...)
# A static library of the .cpp files under dir (optionally only those whose path matches
# SOURCES_MATCHING, or leaving out those matching EXCLUDE), compiled against the include view
# `view`. The view stays private: a layer above compiles against its own view, not the union of
# the ones below (the platform's view would hand the game the desktop stand-ins). SHARE_VIEW
# hands it on, for the bottom and top layers whose users (the engine's tests; app, tests and
# bench) see what that layer sees.
function(korvalent_layer name dir)
  cmake_parse_arguments(LAYER "SHARE_VIEW" "VIEW;EXCLUDE;SOURCES_MATCHING" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
  if(LAYER_SOURCES_MATCHING)
    list(FILTER sources INCLUDE REGEX "${LAYER_SOURCES_MATCHING}")
  endif()
  if(LAYER_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${LAYER_EXCLUDE}")
  endif()
  add_library(korvalent_${name} STATIC ${sources})
  if(LAYER_SHARE_VIEW)
    target_include_directories(korvalent_${name} PUBLIC "${KORVALENT_VIEW_ROOT}/${LAYER_VIEW}")
  else()
    target_include_directories(korvalent_${name} PRIVATE "${KORVALENT_VIEW_ROOT}/${LAYER_VIEW}")
  endif()
  target_link_libraries(korvalent_${name} PUBLIC ${LAYER_DEPS} PRIVATE ${LAYER_PRIVATE_DEPS})
  korvalent_warnings(korvalent_${name})
  # The include check runs first, so a broken rule is reported by name, not as a missing header.
  add_dependencies(korvalent_${name} korvalent_layer_rules)
endfunction()

# The include check over every source file the build compiles; a stamp records the last pass.
function(korvalent_layer_rules)
  add_executable(layer_check "${CMAKE_SOURCE_DIR}/tools/layer_check/main.cpp")
  target_link_libraries(layer_check PRIVATE korvalent_include_rules)
  korvalent_warnings(layer_check)
  set(checked "")
  foreach(folder IN ITEMS src app tests bench)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
         "${CMAKE_SOURCE_DIR}/${folder}/*.h" "${CMAKE_SOURCE_DIR}/${folder}/*.hpp" "${CMAKE_SOURCE_DIR}/${folder}/*.cpp")
    list(APPEND checked ${found})
  endforeach()
  set(stamp "${CMAKE_BINARY_DIR}/layer_rules.stamp")
  add_custom_command(
    OUTPUT "${stamp}"
    COMMAND layer_check "${CMAKE_SOURCE_DIR}"
    COMMAND "${CMAKE_COMMAND}" -E touch "${stamp}"
    DEPENDS layer_check ${checked}
    COMMENT "Checking the layer include rules (docs/layers.md)"
    VERBATIM)
  add_custom_target(korvalent_layer_rules ALL DEPENDS "${stamp}")
endfunction()
