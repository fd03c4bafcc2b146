cmake_minimum_required(VERSION 3.20)
# Cuts the font down to the characters the game bakes (Font.cpp's glyphSet: ASCII, Latin-1, a
# few signs and U+FFFD, and every character of the string tables), without hinting, which
# stb_truetype does not read: outlines, advances and kerning stay as they were.
# Run as: cmake -DPYFTSUBSET=<pyftsubset> -DFONT=<ttf> -DSTRINGS_DIR=<content/strings> -DOUT=<ttf> -P cmake/FontSubset.cmake
foreach(var PYFTSUBSET FONT STRINGS_DIR OUT)
  if(NOT ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

# Every table's text in one file for --text-file (its keys and braces are ASCII, there anyway).
file(GLOB tables "${STRINGS_DIR}/*.json")
list(SORT tables)
set(all "")
foreach(table IN LISTS tables)
  file(READ "${table}" text)
  string(APPEND all "${text}\n")
endforeach()
get_filename_component(out_dir "${OUT}" DIRECTORY)
file(MAKE_DIRECTORY "${out_dir}")
set(text_file "${OUT}.characters.txt")
file(WRITE "${text_file}" "${all}")

execute_process(
  COMMAND "${PYFTSUBSET}" "${FONT}"
    --unicodes=U+0020-007E,U+00A0-00FF,U+2013,U+2014,U+2019,U+201C,U+201D,U+2022,U+2026,U+20AC,U+2190,U+2192,U+2212,U+FFFD
    "--text-file=${text_file}" --no-hinting "--layout-features=*" --legacy-kern --notdef-outline --glyph-names
    "--output-file=${OUT}"
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "pyftsubset failed (${result})")
endif()
