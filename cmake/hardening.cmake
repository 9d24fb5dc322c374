# The native programs built the way Debian builds its own: fortified C library calls, a stack
# protector, position-independent executables and a read-only relocation table bound at start
# (full RELRO). Left out of the Windows build (MinGW links none of this the same way) and of the
# sanitizer build, whose ASan replaces the same C library calls that the fortified ones wrap.
include(CheckPIESupported)

if(NOT VELTORA_WINDOWS AND NOT MSVC AND NOT VELTORA_SANITIZE)
  check_pie_supported()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  add_compile_options(-fstack-protector-strong)
  # The checks need the optimiser (at -O0 glibc warns, an error here); a compiler that sets a
  # level of its own gets this one instead.
  add_compile_options(
    "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
  add_link_options(-Wl,-z,relro -Wl,-z,now)
endif()
