# The one place that picks what differs between the desktop and the browser: a file
# src/platform/<area>/web/Name.cpp is the browser's form of <area>/Name.cpp, and replaces it there;
# the desktop never builds a web/ file.
function(zdrive_sources out target)
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/*.cpp ${CMAKE_SOURCE_DIR}/src/game/*.cpp)
  set(common "")
  set(web "")
  foreach(f ${all})
    if(f MATCHES "/web/[^/]+\\.cpp$")
      list(APPEND web ${f})
    else()
      list(APPEND common ${f})
    endif()
  endforeach()
  if(target STREQUAL "web")
    foreach(f ${web})
      get_filename_component(dir ${f} DIRECTORY)
      get_filename_component(name ${f} NAME)
      get_filename_component(parent ${dir} DIRECTORY)
      list(REMOVE_ITEM common ${parent}/${name})
    endforeach()
    list(APPEND common ${web})
  endif()
  set(${out} ${common} PARENT_SCOPE)
endfunction()

# The clips tools/make_clips synthesises, for both builds.
set(ZDRIVE_AUDIO_CLIPS engine skid crash hit coin click fanfare failsting music)
