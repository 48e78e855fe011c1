# What a Windows build needs beside its programs: the DLLs they load, in the build's bin/ (so that
# bin/ is a folder that runs as it is, under Wine or copied to Windows) and in the installed
# portable folder; and, when cross-building, the wrapper that runs a program under Wine.
#
# Included before the programs are defined (the wrapper must be the emulator of every target);
# varnomel_windows_runtime() is called once all of them are.

# The compiler's C++ runtime, wherever this compiler keeps it: the programs and the Qt DLLs share
# it (cmake/mingw-w64-x86_64.cmake).
set(VARNOMEL_WINDOWS_RUNTIME_DLLS)
set(varnomel_windows_dll_folders)
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
    message(FATAL_ERROR "${CMAKE_CXX_COMPILER} names no ${dll}")
  endif()
  list(APPEND VARNOMEL_WINDOWS_RUNTIME_DLLS "${path}")
  get_filename_component(folder "${path}" DIRECTORY)
  list(APPEND varnomel_windows_dll_folders "${folder}")
endforeach()
if(VARNOMEL_WINDOWS_PREFIX)
  list(APPEND varnomel_windows_dll_folders "${VARNOMEL_WINDOWS_PREFIX}/bin")
endif()
list(REMOVE_DUPLICATES varnomel_windows_dll_folders)

if(CMAKE_CROSSCOMPILING AND CMAKE_CROSSCOMPILING_EMULATOR)
  # Every test program (and the test discovery at build time) runs through this wrapper: Wine in
  # the build's own Wine prefix, with the DLL folders on the program's PATH. Wine hands no QT_*
  # variable to a Windows program but turns WINEQT_X into QT_X, so the wrapper passes each QT_*
  # variable of its caller on that way. QtTest and qDebug write to the debugger channel unless
  # told to use stderr; and Qt's offscreen platform on Windows reads its fonts from one folder.
  set(VARNOMEL_WINE_PATH "")
  foreach(folder IN LISTS varnomel_windows_dll_folders)
    string(REPLACE "/" "\\" folder "Z:${folder}")
    string(APPEND VARNOMEL_WINE_PATH "${folder};")
  endforeach()
  set(VARNOMEL_WINE_FONTS ${CMAKE_BINARY_DIR}/wine-fonts)
  file(MAKE_DIRECTORY ${VARNOMEL_WINE_FONTS})
  foreach(font /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc
               /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
    get_filename_component(name ${font} NAME)
    if(EXISTS ${font} AND NOT EXISTS ${VARNOMEL_WINE_FONTS}/${name})
      file(CREATE_LINK ${font} ${VARNOMEL_WINE_FONTS}/${name} SYMBOLIC)
    endif()
  endforeach()
  string(REPLACE "/" "\\" VARNOMEL_WINE_FONTS_WINDOWS "Z:${VARNOMEL_WINE_FONTS}")
  list(GET CMAKE_CROSSCOMPILING_EMULATOR 0 VARNOMEL_WINE_PROGRAM)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.sh.in ${CMAKE_BINARY_DIR}/wine-run.sh @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                  WORLD_READ WORLD_EXECUTE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run.sh)
endif()

# The run-time files beside the programs, in bin/ and when installed:
#   - the compiler's C++ runtime;
#   - libcurl-4.dll, which the HTTP client loads by that name on the first request;
#   - Qt's Core, Gui and Widgets, the windows platform plugin (platforms/), the JPEG image plugin
#     (imageformats/: the skins are JPEG pictures, and without it they are not drawn, silently)
#     and Qt's own Chinese texts;
#   - the licences of these libraries (licenses/), as their builds left them in their prefix.
function(varnomel_windows_runtime)
  set(files ${VARNOMEL_WINDOWS_RUNTIME_DLLS})
  set(platforms)
  set(imageformats)
  if(VARNOMEL_BUILD_NET)
    # FindCURL names the import library (lib/libcurl.dll.a); the DLL is in bin/ beside lib/.
    get_filename_component(curl "${CURL_LIBRARY_RELEASE}" DIRECTORY)
    get_filename_component(curl "${curl}/../bin/${VARNOMEL_CURL_LIBRARY}" ABSOLUTE)
    if(NOT EXISTS "${curl}")
      message(FATAL_ERROR "No ${curl} beside ${CURL_LIBRARY_RELEASE} (scripts/windows-deps.sh builds one)")
    endif()
    list(APPEND files "${curl}")
  endif()
  if(VARNOMEL_BUILD_GUI)
    foreach(module Core Gui Widgets)
      list(APPEND files "$<TARGET_FILE:Qt6::${module}>")
    endforeach()
    list(APPEND platforms "$<TARGET_FILE:Qt6::QWindowsIntegrationPlugin>")
    list(APPEND imageformats "$<TARGET_FILE:Qt6::QJpegPlugin>")
    # The host's Qt of the same version has the same texts.
    find_file(VARNOMEL_QT_CHINESE qtbase_zh_CN.qm PATHS /usr/share/qt6/translations
              NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
    if(VARNOMEL_QT_CHINESE)
      list(APPEND files "${VARNOMEL_QT_CHINESE}")
    else()
      message(WARNING "No qtbase_zh_CN.qm (Debian's qt6-translations-l10n): Qt's own texts stay English")
    endif()
  endif()

  set(copies)
  foreach(file IN LISTS files)
    list(APPEND copies COMMAND ${CMAKE_COMMAND} -E copy_if_different "${file}" "${VARNOMEL_BIN_DIR}/")
  endforeach()
  foreach(sub platforms imageformats)
    foreach(file IN LISTS ${sub})
      list(APPEND copies COMMAND ${CMAKE_COMMAND} -E make_directory "${VARNOMEL_BIN_DIR}/${sub}"
           COMMAND ${CMAKE_COMMAND} -E copy_if_different "${file}" "${VARNOMEL_BIN_DIR}/${sub}/")
    endforeach()
  endforeach()
  add_custom_target(varnomel_windows_runtime ALL ${copies}
                    COMMENT "Placing the DLLs beside the programs" VERBATIM)

  install(FILES ${files} DESTINATION ${VARNOMEL_INSTALL_BINDIR})
  install(FILES ${platforms} DESTINATION ${VARNOMEL_INSTALL_BINDIR}/platforms)
  install(FILES ${imageformats} DESTINATION ${VARNOMEL_INSTALL_BINDIR}/imageformats)
  set(licences)
  if(VARNOMEL_WINDOWS_PREFIX AND VARNOMEL_BUILD_GUI)
    file(GLOB licences "${VARNOMEL_WINDOWS_PREFIX}/share/licenses/Qt-*")
  endif()
  if(VARNOMEL_WINDOWS_PREFIX AND VARNOMEL_BUILD_NET)
    file(GLOB curl_licence "${VARNOMEL_WINDOWS_PREFIX}/share/licenses/curl-*")
    list(APPEND licences ${curl_licence})
  endif()
  install(FILES ${licences} DESTINATION ${VARNOMEL_INSTALL_BINDIR}/licenses)
  # The compiler's runtime: the threads library asks for its notice to go with it.
  if(EXISTS /usr/share/doc/mingw-w64-common/copyright)
    install(FILES /usr/share/doc/mingw-w64-common/copyright
            DESTINATION ${VARNOMEL_INSTALL_BINDIR}/licenses RENAME MinGW-w64-copyright.txt)
  endif()
endfunction()

# varnomel_windows_resource(target description): the program's icon, version information and
# manifest (app/windows/), compiled into the .exe.
function(varnomel_windows_resource target description)
  set(VARNOMEL_RC_NAME ${target})
  set(VARNOMEL_RC_DESCRIPTION "${description}")
  set(VARNOMEL_RC_ICON ${CMAKE_SOURCE_DIR}/assets/icons/varnomel.ico)
  set(folder ${CMAKE_BINARY_DIR}/windows-resources)
  set(VARNOMEL_RC_MANIFEST ${folder}/${target}.manifest)
  configure_file(${CMAKE_SOURCE_DIR}/app/windows/varnomel.manifest.in ${VARNOMEL_RC_MANIFEST} @ONLY)
  configure_file(${CMAKE_SOURCE_DIR}/app/windows/varnomel.rc.in ${folder}/${target}.rc @ONLY)
  target_sources(${target} PRIVATE ${folder}/${target}.rc)
  # windres reads the two files; CMake does not see that by itself.
  set_source_files_properties(${folder}/${target}.rc TARGET_DIRECTORY ${target} PROPERTIES
                              OBJECT_DEPENDS "${VARNOMEL_RC_ICON};${VARNOMEL_RC_MANIFEST}")
endfunction()
