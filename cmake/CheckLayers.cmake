cmake_minimum_required(VERSION 3.20)
# Fails when an include in src/ runs against the layers.
# Run as: cmake -DSOURCE_DIR=<repo> -P cmake/CheckLayers.cmake

# The layers, bottom first. A file may include its own folder and the folders listed before it,
# never one after it; each folder has a rank of its own, so two folders can never include each
# other and any cycle fails here. docs/engine.md shows the same list.
set(layers
  platform/core      # objects, components, transforms, Ref, registry, the Services seam
  platform/time      # clock, scheduled calls, routines
  platform/os        # content paths, opening an address
  platform/text      # string tables, the language in use
  platform/store     # the progress store
  platform/scene     # catalogue, loader, scene manager
  platform/anim      # clips and players
  platform/tween     # tweens
  platform/audio     # device, clips, sources
  platform/input     # raw devices and actions: pointers, touches, keys, pad, virtual axes
  platform/ui        # canvas, rects, text, images, buttons, pointer routing, focus
  platform/render    # window, GL, camera, meshes, scene drawing
  platform/physics   # Bullet world, colliders, bodies, events, vehicles
  platform/controls  # on-screen joystick, driving buttons, character control, control settings
  platform/replay    # runs: their form, files, links, the kept ones, what a scene load carries
  platform/ads       # ad services and their cards
  platform/app       # the engine, its frame, the runners
  game)              # the game's own components

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

# The layer a path under src/ belongs to ("platform/ui/Text.h" -> platform/ui, "game/…" -> game),
# or "" for a platform folder the list does not name.
function(layer_of path out)
  if(path MATCHES "^game/")
    set(${out} game PARENT_SCOPE)
  elseif(path MATCHES "^(platform/[^/]+)/")
    set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

file(GLOB_RECURSE sources "${SOURCE_DIR}/src/platform/*.h" "${SOURCE_DIR}/src/platform/*.cpp" "${SOURCE_DIR}/src/game/*.h"
  "${SOURCE_DIR}/src/game/*.cpp")
list(SORT sources)
set(wrong "")
foreach(file IN LISTS sources)
  file(RELATIVE_PATH rel "${SOURCE_DIR}/src" "${file}")
  # Stand-ins for standard headers the browser's library lacks; reached as <name>, not a layer.
  if(rel MATCHES "^platform/compat/")
    continue()
  endif()
  layer_of("${rel}" from)
  list(FIND layers "${from}" from_rank)
  if(from_rank EQUAL -1)
    string(APPEND wrong "  src/${rel}: folder '${from}' is not in the list of layers in cmake/CheckLayers.cmake\n")
    continue()
  endif()
  file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS includes)
    string(REGEX MATCH "\"[^\"]+\"" target "${line}")
    string(REGEX REPLACE "\"" "" target "${target}")
    if(target MATCHES "\\.\\./")
      string(APPEND wrong "  src/${rel}: ${target} (name includes from src/)\n")
      continue()
    endif()
    layer_of("${target}" to)
    if(to STREQUAL "")
      if(target MATCHES "^platform/")
        string(APPEND wrong "  src/${rel}: ${target} (no such layer)\n")
      endif()
      continue()  # a file beside this one, or a library's header
    endif()
    list(FIND layers "${to}" to_rank)
    if(to_rank EQUAL -1)
      string(APPEND wrong "  src/${rel}: ${target} (no such layer)\n")
    elseif(to_rank GREATER from_rank)
      string(APPEND wrong "  src/${rel}: ${target} (${to} is above ${from})\n")
    endif()
  endforeach()
endforeach()
if(wrong)
  message(FATAL_ERROR "includes against the layers:\n${wrong}")
endif()
