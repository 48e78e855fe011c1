# Helpers shared by the subdirectories.

# varnomel_program(target): put a program into the shared bin directory.
function(varnomel_program target)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VARNOMEL_BIN_DIR})
endfunction()

# varnomel_gtest(name SOURCES... [LIBS ...] [LABELS ...]): one GoogleTest executable registered with CTest.
function(varnomel_gtest name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  if(NOT TARGET GTest::gtest)
    find_package(GTest REQUIRED)
  endif()
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gtest GTest::gtest_main)
  set(more)
  if(CMAKE_CROSSCOMPILING AND "net" IN_LIST A_LABELS)
    # Under Wine every test program goes through one wineserver, and the HTTP tests hold
    # deadlines of a few seconds that include loading libcurl: each counts as three of CTest's
    # parallel jobs, so that fewer of them run at once.
    set(more PROCESSORS 3)
  endif()
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${A_LABELS}" ${more})
endfunction()

# varnomel_skipped_test(name reason): a test that cannot run on this system, registered under its
# usual name so that CTest lists it as skipped, with the reason in its output, rather than
# leaving it out in silence.
function(varnomel_skipped_test name reason)
  add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -E echo "Skipped: ${name}: ${reason}")
  set_tests_properties(${name} PROPERTIES SKIP_REGULAR_EXPRESSION "Skipped: ")
endfunction()
