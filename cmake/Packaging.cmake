# Everything around the program itself: the benchmark driver, the fuzz targets, and
# installing and packaging (cmake --install, cpack -G DEB).

add_subdirectory(bench)
include(${CMAKE_CURRENT_LIST_DIR}/Fuzz.cmake)

include(GNUInstallDirs)

install(TARGETS brelta RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Debian keeps manual pages compressed; gzip -n leaves no time stamp, so the
# package is the same from build to build.
set(BRELTA_MAN_PAGE ${PROJECT_SOURCE_DIR}/docs/brelta.1)
find_program(GZIP_EXECUTABLE gzip)
if(GZIP_EXECUTABLE)
  set(man_gz ${CMAKE_BINARY_DIR}/brelta.1.gz)
  add_custom_command(OUTPUT ${man_gz}
    COMMAND ${GZIP_EXECUTABLE} -9 -n -c ${BRELTA_MAN_PAGE} > ${man_gz}
    DEPENDS ${BRELTA_MAN_PAGE} VERBATIM)
  add_custom_target(brelta_man ALL DEPENDS ${man_gz})
  install(FILES ${man_gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
  install(FILES ${BRELTA_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brelta)
set(CPACK_PACKAGE_VENDOR "Brelta developers")
set(CPACK_PACKAGE_CONTACT "Brelta developers <brelta@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "full-screen form for FidoNet-technology network applications")
set(CPACK_PACKAGE_DESCRIPTION
    "Brelta is a text-mode program with which the operator of a bulletin-board
system fills in a form to join, update an entry in, or leave a network of
FidoNet-technology systems. Saving writes a plain-text application file
(NAME.ZVN) in the current directory, ready to send to the network's coordinator.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
find_program(DPKG_SHLIBDEPS_EXECUTABLE dpkg-shlibdeps)
if(DPKG_SHLIBDEPS_EXECUTABLE)
  # Reads the libraries the binary links (libncursesw6, libtinfo6, libc6, libstdc++6).
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libtinfo6")
endif()
include(CPack)
