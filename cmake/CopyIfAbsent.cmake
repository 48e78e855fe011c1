# Usage: cmake -DSRC=... -DDST=... -P CopyIfAbsent.cmake
if(NOT EXISTS "${DST}")
  get_filename_component(dir "${DST}" DIRECTORY)
  file(MAKE_DIRECTORY "${dir}")
  file(COPY_FILE "${SRC}" "${DST}")
  message(STATUS "Copied ${SRC} to ${DST}")
endif()
