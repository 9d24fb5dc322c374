# Natively the packaged GoogleTest is used; the cross build compiles Debian's shipped sources.
if(CMAKE_CROSSCOMPILING)
  set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
else()
  find_package(GTest REQUIRED)
endif()
include(GoogleTest)

# Registers each case of a GoogleTest executable with CTest, so that `ctest -R` picks one case and
# a failure names it. The cross build lists its cases under Wine when CTest runs (a listing at
# build time would need a Wine prefix of its own per program); scripts/wine-run gives the
# listing with Unix line ends.
#
# A test program's own sources are its cases and fixtures: optimising them and their debug
# information took two thirds of a tree's build, while the code they test keeps its tree's flags.
# They are compiled as one source per program, so that the test framework's headers and templates
# are compiled once per program rather than once per file; a file's helpers are therefore named
# apart from every other file's of the same program. GCC warns of a fixture in an anonymous
# namespace only because the combined source is not the file that declares it.
# A program whose cases do the heavy work themselves (comparing every disk state of a weekend)
# passes OPTIMISED and keeps the optimisation: unoptimised, its run took two and a half times as
# long. The sanitizer tree keeps its own flags (unoptimised already; its reports need lines).
function(veltora_add_gtest target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "OPTIMISED" "" "")
  target_link_libraries(${target} PRIVATE GTest::gtest GTest::gtest_main)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 0)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  if(NOT VELTORA_SANITIZE)
    if(arg_OPTIMISED)
      target_compile_options(${target} PRIVATE -g0)
    else()
      target_compile_options(${target} PRIVATE -O0 -g0)
    endif()
  endif()
  if(CMAKE_CROSSCOMPILING)
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
                         PROPERTIES TIMEOUT 600)
  else()
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600)
  endif()
endfunction()
