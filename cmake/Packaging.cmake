# Installing the programs as a Linux desktop expects them, and the Debian package built from that with
# CPack (cpack -G DEB in the build folder). The package's dependencies come from the libraries the
# programs link, through dpkg-shlibdeps.
include(GNUInstallDirs)

set(QMX_PACKAGE_NAME qmxreg)
set(QMX_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)

if(TARGET qmxcrypt)
  # qmxcrypt --version tells the version the package carries.
  target_compile_definitions(qmxcrypt PRIVATE QMX_VERSION="${PROJECT_VERSION}")
endif()

# The Linux layout; Windows installs the school zip's two files instead (packaging/QmxWindowsZip.cmake).
if(NOT WIN32)
  foreach(program qmxcrypt qmxreg)
    if(TARGET ${program})
      install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    endif()
  endforeach()

  # Debian wants manual pages and changelogs compressed the reproducible way (no name, no time stamp).
  find_program(QMX_GZIP gzip REQUIRED)
  set(QMX_COMPRESSED)
  foreach(source qmxreg.1 qmxcrypt.1 changelog)
    set(target ${CMAKE_CURRENT_BINARY_DIR}/packaging/${source}.gz)
    add_custom_command(OUTPUT ${target}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/packaging
      COMMAND ${QMX_GZIP} -9n -c ${QMX_PACKAGING_DIR}/${source} > ${target}
      DEPENDS ${QMX_PACKAGING_DIR}/${source} VERBATIM)
    list(APPEND QMX_COMPRESSED ${target})
  endforeach()
  add_custom_target(qmx_packaging_files ALL DEPENDS ${QMX_COMPRESSED})

  set(doc ${CMAKE_INSTALL_DATAROOTDIR}/doc/${QMX_PACKAGE_NAME})
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/packaging/qmxreg.1.gz ${CMAKE_CURRENT_BINARY_DIR}/packaging/qmxcrypt.1.gz
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${QMX_PACKAGING_DIR}/qmxreg.desktop DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
  install(FILES ${QMX_PACKAGING_DIR}/qmxreg.svg
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps)
  install(FILES ${QMX_PACKAGING_DIR}/qmxcrypt.bash-completion
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/bash-completion/completions RENAME qmxcrypt)
  install(FILES ${PROJECT_SOURCE_DIR}/config/qmxreg.example.ini ${QMX_PACKAGING_DIR}/copyright
                ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog.gz
          DESTINATION ${doc})

  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGE_NAME ${QMX_PACKAGE_NAME})
  set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
  set(CPACK_PACKAGE_VENDOR "QMX SOFTWARE")
  set(CPACK_PACKAGE_CONTACT "QMX SOFTWARE <info@qmx.example>")
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "request form for free school copies of QMX SOFTWARE products")
  # One string: set() with several would join them with ";", which would start each continuation line.
  string(CONCAT CPACK_PACKAGE_DESCRIPTION
      "qmxreg is the form with which a school asks QMX SOFTWARE for a free copy of\n"
      "a product: it checks the entries and writes the request, encrypted, for the\n"
      "school to mail to the maker. qmxcrypt offers its ciphers and hashes on the\n"
      "command line and reads request files into a table.")
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_STRIP_FILES ON)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
  include(CPack)
endif()
