# cmake -DBUILD=... -DDIST=... -DVERSION=... -DNSIS_SCRIPT=... -DMAKENSIS=... -DICON=...
#       -P MakeDist.cmake
# Installs the build into a fresh portable folder, packs it as the zip, and makes the installer
# from the same files.
set(name varnomel-${VERSION}-windows-x64)
set(stage ${DIST}/stage)
file(REMOVE_RECURSE ${stage})
file(REMOVE ${DIST}/${name}.zip ${DIST}/varnomel-${VERSION}-setup.exe)
file(MAKE_DIRECTORY ${stage})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${stage}/${name}
                OUTPUT_QUIET RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "cmake --install ${BUILD} failed")
endif()
foreach(file varnomel.exe varnomel-cli.exe config.dat platforms/qwindows.dll imageformats/qjpeg.dll)
  if(NOT EXISTS ${stage}/${name}/${file})
    message(FATAL_ERROR "The portable folder has no ${file}")
  endif()
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${DIST}/${name}.zip --format=zip ${name}
                WORKING_DIRECTORY ${stage} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "packing ${name}.zip failed")
endif()
message(STATUS "Wrote ${DIST}/${name}.zip")

if(NOT MAKENSIS)
  message(FATAL_ERROR "No makensis (Debian's nsis) for the installer")
endif()
# The installer's file lists: what it copies, and what its uninstaller removes (those files
# alone, so that anything the user put into the folder stays), folders deepest first.
file(GLOB_RECURSE files RELATIVE ${stage}/${name} ${stage}/${name}/*)
list(SORT files)
set(install "")
set(uninstall "")
set(folders "")
foreach(file IN LISTS files)
  if(file STREQUAL "config.dat")
    set(target "share/varnomel/config.dat")
  else()
    set(target "bin/${file}")
  endif()
  get_filename_component(folder "${target}" DIRECTORY)
  string(REPLACE "/" "\\" folder "${folder}")
  string(REPLACE "/" "\\" target "${target}")
  string(APPEND install "SetOutPath \"$INSTDIR\\${folder}\"\nFile \"/oname=$INSTDIR\\${target}\" \"${stage}/${name}/${file}\"\n")
  string(APPEND uninstall "Delete \"$INSTDIR\\${target}\"\n")
  list(APPEND folders "${folder}")
  while(folder MATCHES "\\\\")
    string(REGEX REPLACE "\\\\[^\\\\]*$" "" folder "${folder}")
    list(APPEND folders "${folder}")
  endwhile()
endforeach()
list(REMOVE_DUPLICATES folders)
list(SORT folders ORDER DESCENDING)
foreach(folder IN LISTS folders)
  string(APPEND uninstall "RMDir \"$INSTDIR\\${folder}\"\n")
endforeach()
file(MAKE_DIRECTORY ${stage}/nsis)
file(WRITE ${stage}/nsis/install-files.nsh "${install}")
file(WRITE ${stage}/nsis/uninstall-files.nsh "${uninstall}")

string(REGEX MATCH "^[0-9]+\\.[0-9]+\\.[0-9]+" numeric "${VERSION}")
execute_process(
  COMMAND ${MAKENSIS} -V2 -INPUTCHARSET UTF8 -DVERSION=${VERSION} -DVERSION_NUMBERS=${numeric}.0
          -DFILES=${stage}/nsis -DICON=${ICON} -DOUTFILE=${DIST}/varnomel-${VERSION}-setup.exe
          ${NSIS_SCRIPT}
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "makensis failed")
endif()
message(STATUS "Wrote ${DIST}/varnomel-${VERSION}-setup.exe")
