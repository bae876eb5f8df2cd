# The Windows list: the fake-backend suite cross-built and run under Wine (the toolchain file
# names scripts/wine-run.sh as the emulator), and the Windows services' own tests.
set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# One ctest entry per test suite, not per test: every Wine process costs a second or more, and
# the suites were already named in the sources. Names listed in sorvani_windows_left_out are
# filtered out; a suite whose filter matches nothing fails rather than passing empty.
function(sorvani_add_wine_suites target)
  set(suites)
  foreach(source ${ARGN})
    file(STRINGS ${source} lines REGEX "^TEST(_F|_P)?\\(")
    foreach(line ${lines})
      string(REGEX REPLACE "^TEST(_F|_P)?\\(([A-Za-z0-9_]+),.*" "\\2" suite "${line}")
      list(APPEND suites ${suite})
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES suites)
  list(JOIN sorvani_windows_left_out ":" left_out)
  foreach(suite ${suites})
    add_test(NAME ${suite} COMMAND ${target} "--gtest_filter=${suite}.*:*/${suite}.*-${left_out}"
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${suite} PROPERTIES FAIL_REGULAR_EXPRESSION "\\[  PASSED  \\] 0 tests")
  endforeach()
endfunction()

file(GLOB sorvani_test_sources CONFIGURE_DEPENDS *.cpp)
# Checks the native generator's pack and decodes its pictures with cairo; the Windows build copies that pack unchanged.
list(FILTER sorvani_test_sources EXCLUDE REGEX ".*/data_pack_test\\.cpp$")
# Draws its page with cairo, which the cross build lacks; its runs are the fake-backend runs already here.
list(FILTER sorvani_test_sources EXCLUDE REGEX ".*/balance_report_test\\.cpp$")
# They run sorvani-replay as a program beside the tests; it is built for Linux only (watch is SDL).
list(FILTER sorvani_test_sources EXCLUDE REGEX ".*/replay_(tool|recording)_test\\.cpp$")
list(FILTER sorvani_test_sources EXCLUDE REGEX ".*/replay_test_support\\.cpp$")
# Named pipes exist on Linux only.
list(FILTER sorvani_test_sources EXCLUDE REGEX ".*/wave_reader_pipe_test\\.cpp$")
add_executable(sorvani_tests ${sorvani_test_sources} platform/shift_jis_win32.cpp)
target_include_directories(sorvani_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(sorvani_tests PRIVATE sorvani_fake sorvani_tools PkgConfig::VORBISENC GTest::gtest GTest::gmock
  GTest::gtest_main sorvani_warnings)
target_compile_definitions(sorvani_tests PRIVATE SORVANI_DATA_DIR="${CMAKE_BINARY_DIR}")
add_dependencies(sorvani_tests sorvani_data)
# Left out: Windows file names ignore case, so names that differ only in case are one file there
# (the case search has nothing to find; "PIC_A" and "pic_a" cannot lie in one folder).
set(sorvani_windows_left_out DataFilesTest.ExactNameFirstThenOneDifferingOnlyInCase
  SvpackTest.PackListExtractRoundTripKeepsEveryByte)
sorvani_add_wine_suites(sorvani_tests ${sorvani_test_sources})

add_subdirectory(win32)
