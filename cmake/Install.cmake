# Installation and the Debian package. Installed layout under the prefix:
#   bin/velisk, bin/velisk-cli        the programs (they find ../share/velisk themselves)
#   share/velisk/                      the program folder: config/ defaults, data/Data.db, res/, Pictures/, Samples/ …
#   share/applications/velisk.desktop, share/mime/packages/velisk.xml, share/icons/hicolor/*/apps/velisk.*
#   share/man/man1/velisk.1.gz, velisk-cli.1.gz  the manual pages (made from the programs' --help)
# An installed program folder is never written: settings, output and catalogue edits go to the user's folders.
install(TARGETS velisk velisk-cli RUNTIME DESTINATION bin)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/config DESTINATION share/velisk)
# The shipped settings with the block library's connection points (made by the block generator).
install(FILES ${CMAKE_BINARY_DIR}/shipped/config/pro.dll DESTINATION share/velisk/config)
install(CODE "set(VELISK_PROGRAM_DIR \"${VELISK_PROGRAM_DIR}\")")
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/InstallProgramFolder.cmake)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/velisk.desktop DESTINATION share/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/velisk-mime.xml DESTINATION share/mime/packages RENAME velisk.xml)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/velisk.svg DESTINATION share/icons/hicolor/scalable/apps)
install(DIRECTORY ${VELISK_ICON_DIR}/hicolor DESTINATION share/icons)
install(FILES ${VELISK_MAN_DIR}/velisk.1.gz ${VELISK_MAN_DIR}/velisk-cli.1.gz DESTINATION share/man/man1)

# cpack -G DEB (or the "package" target) in the build folder makes velisk_<version>_<arch>.deb.
# dpkg-shlibdeps finds the library packages (Qt with its platform plugins, SQLite, libgsf, libxlsxwriter);
# the fonts are loaded at run time, so they are named here. The menu, MIME and icon caches are
# refreshed by the triggers of the packages that own them.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velisk)
# The project's one version (CMakeLists.txt), as --version and the About box give it.
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Velisk developers")
set(CPACK_PACKAGE_CONTACT "Velisk developers <velisk@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "design tool for multi-split (VRF) air-conditioning systems")
set(CPACK_PACKAGE_DESCRIPTION
  "Velisk draws refrigerant trees from outdoor units through joints to indoor units, selects and
corrects unit capacities, sizes every pipe and joint, computes the extra refrigerant charge, checks
piping and height limits and writes reports and drawings. velisk-cli does the same without a window.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, fonts-wqy-microhei, fonts-dejavu-core")
set(CPACK_STRIP_FILES ON)
include(CPack)
