# Shared compile settings for every target of the project.

function(veltora_target target)
  target_compile_features(${target} PUBLIC cxx_std_20)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                             -Wno-sign-conversion)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      # GCC 12 reports std::string copies as overlapping at -O3 (a false positive of its own).
      target_compile_options(${target} PRIVATE -Wno-restrict)
    endif()
    if(VELTORA_WERROR)
      target_compile_options(${target} PRIVATE -Werror)
    endif()
  endif()
endfunction()

if(VELTORA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# The coverage that libFuzzer steers by is compiled into the fuzzed code only (fuzz/CMakeLists.txt
# names it): in a test program it would cost a third of its compile time and find nothing.
function(veltora_fuzz_instrument)
  foreach(target IN LISTS ARGN)
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
  endforeach()
endfunction()

if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
  set(VELTORA_WINDOWS ON)
  # Debian's Wine runs 64-bit programs only, and a user's PC has no MinGW runtime DLLs.
  add_link_options(-static -static-libgcc -static-libstdc++)
  add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)
else()
  set(VELTORA_WINDOWS OFF)
endif()
