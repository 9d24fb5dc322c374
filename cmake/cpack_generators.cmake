# Read by CPack once per generator: the .deb installs below /usr, leaves out the tarball's own
# README and COPYING and adds its lintian overrides; the tarball holds every file at the top of
# its folder.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEB_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENTS_ALL programs deb)
  set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
endif()
