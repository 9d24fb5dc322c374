# What a user downloads, each package with the demo season ready to play and a README of its own:
#   - the Windows zip (`cmake --build --preset mingw --target package`): the programs, and demo\
#     (util\ with veltwin.exe, the calendar and the race updates; sim\ with the stand-in as the
#     "simulator", its trucks and tracks), no state file, so that the first start asks for the
#     simulator as it would with a real one;
#   - the Linux tarball and the .deb (`... --preset native --target package`): bin/ (corvel_t,
#     velsim, veltora, the veltora-demo launcher), share/veltora/demo/ (what the launcher
#     makes the demo workspace from), share/doc/veltora/, the manual pages, a desktop entry and
#     its icon. `cmake --install build/native --prefix DIR` lays out the same; the programs are
#     installed stripped, their debug info kept in build/native/debug/.
set(CPACK_PACKAGE_NAME veltora)
set(CPACK_PACKAGE_VENDOR "Veltora developers")
# The project's own name and placeholder address (no person's), the same as in packaging/copyright
# and packaging/changelog.
set(CPACK_PACKAGE_CONTACT "Veltora developers <veltora@users.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "season manager for a racing simulator's truck series")
# One string: each line of the .deb's long description under 80 characters.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Veltora keeps the calendar of a season of real events for the truck series\n"
       "of a racing simulator, installs each race's real field as a carset, ranks\n"
       "the player's qualifying lap among the real qualifying results, writes the\n"
       "starting grid into the simulator's saved game, and scores each race into the\n"
       "season's points, statistics and standings. This package holds corvel_t, the\n"
       "edition for the simulator's DOS version, in an SDL2 window, with a demo\n"
       "season and a simulator stand-in to play it without the simulator.")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(packaging_dir ${PROJECT_SOURCE_DIR}/packaging)
find_package(Python3 COMPONENTS Interpreter REQUIRED)

# The programs, stripped when installed (the build tree keeps its debug info).
function(veltora_install_program program destination)
  if(NOT TARGET ${program})
    return()
  endif()
  install(TARGETS ${program} RUNTIME DESTINATION ${destination} COMPONENT programs)
  if(CMAKE_STRIP AND NOT VELTORA_SANITIZE)
    set(installed "\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${destination}/$<TARGET_FILE_NAME:${program}>")
    # The debug info stays beside the build, in build/TREE/debug/PROGRAM.debug, for a crash
    # report from an installed program.
    if(CMAKE_OBJCOPY AND NOT VELTORA_WINDOWS)
      set(debug_file ${CMAKE_BINARY_DIR}/debug/${program}.debug)
      install(CODE "file(MAKE_DIRECTORY \"${CMAKE_BINARY_DIR}/debug\")
        execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --only-keep-debug
                                \"$<TARGET_FILE:${program}>\" \"${debug_file}\")"
              COMPONENT programs)
    endif()
    # The compilers' version notes (.comment) go too: nothing at run time reads them.
    set(strip_options --strip-unneeded)
    if(NOT VELTORA_WINDOWS)
      list(APPEND strip_options --remove-section=.comment)
    endif()
    install(CODE "execute_process(COMMAND \"${CMAKE_STRIP}\" ${strip_options} \"${installed}\")"
            COMPONENT programs)
  endif()
endfunction()

if(VELTORA_WINDOWS)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME veltora-${PROJECT_VERSION}-windows)
  foreach(program veltwin veltdos velsim veltora)
    veltora_install_program(${program} .)
  endforeach()
  # The demo season for veltwin.exe, made at build time from the same season as scripts/demo.
  # It has no state file (--no-state), so no path of the build tree, however deep the checkout,
  # is written into it or checked against a path limit.
  if(TARGET veltwin AND TARGET velsim)
    set(demo_build ${CMAKE_BINARY_DIR}/package-demo)
    add_custom_command(
      OUTPUT ${demo_build}/demo.stamp
      COMMAND ${CMAKE_COMMAND} -E rm -rf ${demo_build}/work ${demo_build}/demo
      COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/demo/make_demo.py --dest ${demo_build}/work
              --edition veltwin --windows-sim $<TARGET_FILE:velsim> --no-state
      COMMAND ${CMAKE_COMMAND} -E rename ${demo_build}/work/veltwin ${demo_build}/demo
      COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:veltwin> ${demo_build}/demo/util/
      COMMAND ${CMAKE_STRIP} --strip-unneeded ${demo_build}/demo/util/veltwin.exe
              ${demo_build}/demo/sim/velsim.exe
      COMMAND ${CMAKE_COMMAND} -E touch ${demo_build}/demo.stamp
      DEPENDS veltwin velsim ${PROJECT_SOURCE_DIR}/demo/make_demo.py
              ${PROJECT_SOURCE_DIR}/demo/season.toml
      COMMENT "Making the demo season of the Windows package"
      VERBATIM)
    add_custom_target(package_demo ALL DEPENDS ${demo_build}/demo.stamp)
    # The two programs of the demo keep their executable bits in the zip (unpacked by Wine, Cygwin
    # or a Linux user's unzip, a plain file would not start).
    install(DIRECTORY ${demo_build}/demo/ DESTINATION demo COMPONENT programs
            PATTERN "*.exe"
            PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
                        WORLD_EXECUTE)
  endif()
  # The README a Windows user opens, with Windows line ends. The three texts below are read when
  # the tree is configured: a change to one configures it again.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               ${packaging_dir}/README-windows.txt ${PROJECT_SOURCE_DIR}/COPYING
               ${packaging_dir}/THIRD-PARTY-windows.txt)
  file(READ ${packaging_dir}/README-windows.txt readme)
  string(REPLACE "\n" "\r\n" readme "${readme}")
  file(WRITE ${CMAKE_BINARY_DIR}/package-readme/README.txt "${readme}")
  install(FILES ${CMAKE_BINARY_DIR}/package-readme/README.txt DESTINATION . COMPONENT programs)
  # The licence beside it, the same way.
  file(READ ${PROJECT_SOURCE_DIR}/COPYING licence)
  string(REPLACE "\n" "\r\n" licence "${licence}")
  file(WRITE ${CMAKE_BINARY_DIR}/package-readme/COPYING.txt "${licence}")
  install(FILES ${CMAKE_BINARY_DIR}/package-readme/COPYING.txt DESTINATION . COMPONENT programs)
  # The notices of the libraries linked into the programs (-static: the mingw-w64 run time,
  # winpthreads, libgcc and libstdc++), the same way. They are taken from the copyright files
  # of the Debian packages those libraries come from, whose versions the file names.
  file(READ ${packaging_dir}/THIRD-PARTY-windows.txt notices)
  string(REPLACE "\n" "\r\n" notices "${notices}")
  file(WRITE ${CMAKE_BINARY_DIR}/package-readme/THIRD-PARTY.txt "${notices}")
  install(FILES ${CMAKE_BINARY_DIR}/package-readme/THIRD-PARTY.txt DESTINATION . COMPONENT programs)
  # The step that gives a Wine prefix the fonts the notices are drawn in (Linux users of the zip).
  install(PROGRAMS ${packaging_dir}/wine-fonts.sh DESTINATION . COMPONENT programs)
  install(DIRECTORY docs/ DESTINATION docs COMPONENT programs)
else()
  set(CPACK_GENERATOR TGZ DEB)
  set(CPACK_PACKAGE_FILE_NAME veltora-${PROJECT_VERSION}-linux)
  foreach(program corvel_t velsim veltora)
    veltora_install_program(${program} bin)
  endforeach()
  install(PROGRAMS ${packaging_dir}/veltora-demo DESTINATION bin COMPONENT programs)
  install(FILES demo/make_demo.py demo/season.toml demo/season_status.py demo/check_season.py
          DESTINATION share/veltora/demo COMPONENT programs)

  set(doc_dir share/doc/veltora)
  install(FILES ${packaging_dir}/README-linux.md DESTINATION ${doc_dir} RENAME README.md
          COMPONENT programs)
  install(FILES ${packaging_dir}/copyright DESTINATION ${doc_dir} COMPONENT programs)
  # What a user of corvel_t reads: not the Windows editions' screenshots, nor the engine's
  # benchmarks. The pages are shipped without the lines that show those screenshots
  # (packaging/package_page.py), so no picture of theirs is missing; docs/ keeps them.
  install(DIRECTORY docs/ DESTINATION ${doc_dir} COMPONENT programs
          PATTERN screenshots EXCLUDE
          PATTERN "*.md" EXCLUDE)
  file(GLOB doc_pages CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/*.md)
  list(FILTER doc_pages EXCLUDE REGEX "/benchmarks\\.md$")
  set(pages_dir ${CMAKE_BINARY_DIR}/package-pages)
  set(shipped_pages)
  foreach(page ${doc_pages})
    get_filename_component(page_name ${page} NAME)
    list(APPEND shipped_pages ${pages_dir}/${page_name})
    add_custom_command(OUTPUT ${pages_dir}/${page_name}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${pages_dir}
                       COMMAND ${Python3_EXECUTABLE} ${packaging_dir}/package_page.py ${page}
                               ${pages_dir}/${page_name}
                       DEPENDS ${page} ${packaging_dir}/package_page.py VERBATIM)
  endforeach()
  add_custom_target(package_pages ALL DEPENDS ${shipped_pages})
  install(FILES ${shipped_pages} DESTINATION ${doc_dir} COMPONENT programs)
  # The spelling of the programs' fixed texts, told to lintian (the .deb alone: EXCLUDE_FROM_ALL
  # keeps it out of the tarball and cmake --install).
  install(FILES ${packaging_dir}/lintian-overrides DESTINATION share/lintian/overrides
          RENAME veltora COMPONENT deb EXCLUDE_FROM_ALL)
  # Debian's conventions: the changelog and the manual pages compressed, without time stamps.
  set(gz_dir ${CMAKE_BINARY_DIR}/package-gz)
  set(gz_pages)
  foreach(page corvel_t velsim veltora veltora-demo)
    list(APPEND gz_pages ${gz_dir}/${page}.1.gz)
    add_custom_command(OUTPUT ${gz_dir}/${page}.1.gz
                       COMMAND sh -c "gzip -9nc \"$1\" > \"$2\"" sh ${packaging_dir}/man/${page}.1
                               ${gz_dir}/${page}.1.gz
                       DEPENDS ${packaging_dir}/man/${page}.1 VERBATIM)
  endforeach()
  add_custom_command(OUTPUT ${gz_dir}/changelog.gz
                     COMMAND sh -c "gzip -9nc \"$1\" > \"$2\"" sh ${packaging_dir}/changelog
                             ${gz_dir}/changelog.gz
                     DEPENDS ${packaging_dir}/changelog VERBATIM)
  add_custom_target(package_gz ALL DEPENDS ${gz_pages} ${gz_dir}/changelog.gz)
  install(FILES ${gz_pages} DESTINATION share/man/man1 COMPONENT programs)
  install(FILES ${gz_dir}/changelog.gz DESTINATION ${doc_dir} COMPONENT programs)
  install(FILES ${packaging_dir}/veltora-corvel_t.desktop DESTINATION share/applications
          COMPONENT programs)
  install(FILES ${packaging_dir}/veltora-corvel_t.svg
          DESTINATION share/icons/hicolor/scalable/apps COMPONENT programs)
  # The tarball's own README at the top of the unpacked folder (not in the .deb: /usr is no place
  # for it there).
  install(FILES ${packaging_dir}/README-linux.md DESTINATION . RENAME README.md COMPONENT archive)
  # The licence's whole text at the top of the tarball too; the .deb names Debian's own copy.
  install(FILES COPYING DESTINATION . COMPONENT archive)

  set(CPACK_DEBIAN_PACKAGE_NAME veltora)
  set(CPACK_DEBIAN_FILE_NAME veltora_${PROJECT_VERSION}_amd64.deb)
  set(CPACK_DEBIAN_PACKAGE_VERSION ${PROJECT_VERSION})
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
  # Not "games": that section's programs live in /usr/games, and these are tools beside a game.
  set(CPACK_DEBIAN_PACKAGE_SECTION misc)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  # The libraries the programs link, found by dpkg-shlibdeps.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # corvel_t opens SDL2 only when it shows its window (dlopen), so the library scan cannot see
  # it: it is named here, as python3 is for the demo launcher.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "python3, libsdl2-2.0-0")
  set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/cpack_generators.cmake)
endif()
include(CPack)
