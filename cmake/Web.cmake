# The browser build (emcmake): the same engine and game, linked to SDL2, SDL2_mixer, Bullet and
# SQLite built for the web by scripts/build-web-deps (ZDRIVE_WEB_PREFIX), into
# zdrive.js + zdrive.wasm + zdrive.data (the content, preloaded) beside the page.
set(ZDRIVE_HOST_MAKE_CLIPS "" CACHE FILEPATH "make_clips built for the build machine (tools/host)")
set(ZDRIVE_WEB_PREFIX "" CACHE PATH "the libraries built for the web (scripts/build-web-deps)")
# Ours before Emscripten's sysroot, whose SDL2 config would turn on the downloading port.
list(PREPEND CMAKE_FIND_ROOT_PATH ${ZDRIVE_WEB_PREFIX})
set(SDL2_DIR ${ZDRIVE_WEB_PREFIX}/lib/cmake/SDL2 CACHE PATH "" FORCE)
set(SDL2_mixer_DIR ${ZDRIVE_WEB_PREFIX}/lib/cmake/SDL2_mixer CACHE PATH "" FORCE)
if(NOT EXISTS "${ZDRIVE_HOST_MAKE_CLIPS}")
  message(FATAL_ERROR "ZDRIVE_HOST_MAKE_CLIPS must name a host build of make_clips (see scripts/build-web)")
endif()

find_package(SQLite3 REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(glm REQUIRED)
find_package(Bullet REQUIRED)
find_package(SDL2 REQUIRED)
find_package(SDL2_mixer REQUIRED)

# -O2, no LTO: CI compiles this on two cores every run.
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")

include(cmake/Sources.cmake)
zdrive_sources(ZDRIVE_SOURCES web)
# Exceptions carry content errors and missing references to the engine's boundaries.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)
add_library(zdrive_core OBJECT ${ZDRIVE_SOURCES})
target_include_directories(zdrive_core PUBLIC src src/platform/compat/web ${SQLite3_INCLUDE_DIRS}
  ${BULLET_INCLUDE_DIRS})
target_include_directories(zdrive_core SYSTEM PUBLIC ${ZDRIVE_WEB_PREFIX}/include/stb)
target_compile_definitions(zdrive_core PUBLIC ZDRIVE_CONTENT_DIR="/content" ZDRIVE_AUDIO_DIR="/content/audio"
  ZDRIVE_GL_HEADER=<GLES3/gl3.h>)
target_link_libraries(zdrive_core PUBLIC SQLite::SQLite3 nlohmann_json::nlohmann_json glm::glm
  ${BULLET_LIBRARIES} SDL2_mixer::SDL2_mixer-static SDL2::SDL2-static)

set(ZDRIVE_AUDIO_DIR ${CMAKE_BINARY_DIR}/clips)
list(TRANSFORM ZDRIVE_AUDIO_CLIPS REPLACE "(.+)" "${ZDRIVE_AUDIO_DIR}/\\1.wav" OUTPUT_VARIABLE ZDRIVE_AUDIO_FILES)
add_custom_command(OUTPUT ${ZDRIVE_AUDIO_FILES}
  COMMAND ${ZDRIVE_HOST_MAKE_CLIPS} ${ZDRIVE_AUDIO_DIR}
  DEPENDS ${ZDRIVE_HOST_MAKE_CLIPS}
  COMMENT "Synthesising audio clips into ${ZDRIVE_AUDIO_DIR}")
add_custom_target(zdrive_audio_clips DEPENDS ${ZDRIVE_AUDIO_FILES})

# SDL's audio driver calls two library functions that only Emscripten's own SDL port pulls in.
file(WRITE ${CMAKE_BINARY_DIR}/library-funcs.json "[\"$autoResumeAudioContext\",\"$dynCall\"]")
set(ZDRIVE_WEB_OUT ${CMAKE_BINARY_DIR}/page)
file(GLOB_RECURSE ZDRIVE_CONTENT_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
# The font cut down to the characters the game bakes (cmake/FontSubset.cmake), at a few % of its size.
find_program(ZDRIVE_PYFTSUBSET pyftsubset REQUIRED)
set(ZDRIVE_WEB_FONT ${CMAKE_BINARY_DIR}/font/DejaVuSans-Bold.ttf)
file(GLOB ZDRIVE_STRING_TABLES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/strings/*.json)
add_custom_command(OUTPUT ${ZDRIVE_WEB_FONT}
  COMMAND ${CMAKE_COMMAND} -DPYFTSUBSET=${ZDRIVE_PYFTSUBSET} -DFONT=${CMAKE_SOURCE_DIR}/content/fonts/DejaVuSans-Bold.ttf
    -DSTRINGS_DIR=${CMAKE_SOURCE_DIR}/content/strings -DOUT=${ZDRIVE_WEB_FONT} -P ${CMAKE_SOURCE_DIR}/cmake/FontSubset.cmake
  DEPENDS ${CMAKE_SOURCE_DIR}/content/fonts/DejaVuSans-Bold.ttf ${CMAKE_SOURCE_DIR}/cmake/FontSubset.cmake ${ZDRIVE_STRING_TABLES}
  COMMENT "Cutting the font down to the game's characters" VERBATIM)
add_custom_target(zdrive_web_font DEPENDS ${ZDRIVE_WEB_FONT})
add_executable(zdrive src/main.cpp)
add_dependencies(zdrive zdrive_web_font)
add_dependencies(zdrive zdrive_audio_clips)
target_link_libraries(zdrive PRIVATE zdrive_core)
target_compile_definitions(zdrive PRIVATE ZDRIVE_VERSION="${PROJECT_VERSION}")
set_target_properties(zdrive PROPERTIES OUTPUT_NAME zdrive SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${ZDRIVE_WEB_OUT}
  LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/engine.js;${CMAKE_SOURCE_DIR}/web/engine-pre.js;${ZDRIVE_AUDIO_FILES};${ZDRIVE_CONTENT_FILES};${ZDRIVE_WEB_FONT}")
target_link_options(zdrive PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sENVIRONMENT=web -sEXIT_RUNTIME=0
  -lidbfs.js "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/engine.js" "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/engine-pre.js"
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/library-funcs.json
  "-sEXPORTED_FUNCTIONS=_main,_zdrive_page_hidden,_zdrive_page_shown"
  "-sEXPORTED_RUNTIME_METHODS=callMain,ccall,FS,addRunDependency,removeRunDependency"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
  "SHELL:--exclude-file '*/scenes/Level[0-9]*.json'" "SHELL:--exclude-file '*/fonts/DejaVuSans-Bold.ttf'"
  "SHELL:--preload-file ${ZDRIVE_WEB_FONT}@/content/fonts/DejaVuSans-Bold.ttf")
# What the boot and the menu play comes with the first download; the levels and the sounds only
# a level plays follow in a second package (zdrive-levels.js + .data) that the page fetches once
# the game runs: a slow phone reaches the menu sooner.
set(ZDRIVE_FIRST_CLIPS click music)
foreach(clip ${ZDRIVE_FIRST_CLIPS})
  target_link_options(zdrive PRIVATE "SHELL:--preload-file ${ZDRIVE_AUDIO_DIR}/${clip}.wav@/content/audio/${clip}.wav")
endforeach()
set(ZDRIVE_LATER_FILES)
file(GLOB ZDRIVE_LEVEL_SCENES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/scenes/Level[0-9]*.json)
foreach(scene ${ZDRIVE_LEVEL_SCENES})
  get_filename_component(name ${scene} NAME)
  list(APPEND ZDRIVE_LATER_FILES "${scene}@/content/scenes/${name}")
endforeach()
foreach(clip ${ZDRIVE_AUDIO_CLIPS})
  if(NOT clip IN_LIST ZDRIVE_FIRST_CLIPS)
    list(APPEND ZDRIVE_LATER_FILES "${ZDRIVE_AUDIO_DIR}/${clip}.wav@/content/audio/${clip}.wav")
  endif()
endforeach()
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_custom_command(OUTPUT ${ZDRIVE_WEB_OUT}/zdrive-levels.data ${ZDRIVE_WEB_OUT}/zdrive-levels.js
  COMMAND ${Python3_EXECUTABLE} ${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py ${ZDRIVE_WEB_OUT}/zdrive-levels.data
    --preload ${ZDRIVE_LATER_FILES} --js-output=${ZDRIVE_WEB_OUT}/zdrive-levels.js
  DEPENDS ${ZDRIVE_LEVEL_SCENES} ${ZDRIVE_AUDIO_FILES}
  COMMENT "Packing the levels and their sounds into zdrive-levels.data")
add_custom_target(zdrive_levels_package ALL DEPENDS ${ZDRIVE_WEB_OUT}/zdrive-levels.data)
