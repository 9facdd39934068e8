# Installing and packaging: cmake --install, and cpack -G DEB for the .deb.

include(GNUInstallDirs)

set(BRELTA_MAINTAINER "The Brelta developers <brelta@example.org>"
    CACHE STRING "Maintainer of the .deb and signer of its changelog: \"Name <mail>\"")

# cmake --install gives the stripped program without being asked: its debug
# information is for the build folder, not for /usr.
install(CODE "set(CMAKE_INSTALL_DO_STRIP TRUE)")
install(TARGETS brelta RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Debian keeps manual pages and changelogs compressed; gzip -n leaves no time
# stamp, so the package is the same from build to build.
function(brelta_install_gzipped source output destination)
  find_program(GZIP_EXECUTABLE gzip)
  if(GZIP_EXECUTABLE)
    set(gz ${CMAKE_BINARY_DIR}/${output}.gz)
    add_custom_command(OUTPUT ${gz}
      COMMAND ${GZIP_EXECUTABLE} -9 -n -c ${source} > ${gz}
      DEPENDS ${source} VERBATIM)
    string(MAKE_C_IDENTIFIER "brelta_${output}_gz" target)
    add_custom_target(${target} ALL DEPENDS ${gz})
    install(FILES ${gz} DESTINATION ${destination})
  else()
    install(FILES ${source} DESTINATION ${destination} RENAME ${output})
  endif()
endfunction()

brelta_install_gzipped(${PROJECT_SOURCE_DIR}/docs/brelta.1 brelta.1 ${CMAKE_INSTALL_MANDIR}/man1)

# The changelog's latest entry names the version being packaged.
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog.in changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^brelta \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog.in: the first entry must be for ${PROJECT_VERSION}")
endif()
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${CMAKE_BINARY_DIR}/changelog @ONLY)
brelta_install_gzipped(${CMAKE_BINARY_DIR}/changelog changelog ${CMAKE_INSTALL_DOCDIR})

# The Debian copyright file, made from LICENSE: its notice line gives the
# Copyright field, the text after it the licence, indented, blank lines as " .".
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE license_lines)
set(BRELTA_COPYRIGHT "")
set(BRELTA_LICENSE_TEXT "")
foreach(line IN LISTS license_lines)
  if(BRELTA_COPYRIGHT STREQUAL "")
    if(line MATCHES "^Copyright \\(c\\) (.*)$")
      set(BRELTA_COPYRIGHT "${CMAKE_MATCH_1}")
    endif()
  elseif(line STREQUAL "")
    string(APPEND BRELTA_LICENSE_TEXT " .\n")
  else()
    string(APPEND BRELTA_LICENSE_TEXT " ${line}\n")
  endif()
endforeach()
string(REGEX REPLACE "^ \\.\n" "" BRELTA_LICENSE_TEXT "${BRELTA_LICENSE_TEXT}")
string(REGEX REPLACE "\n$" "" BRELTA_LICENSE_TEXT "${BRELTA_LICENSE_TEXT}")
configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright.in ${CMAKE_BINARY_DIR}/copyright @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brelta)
set(CPACK_PACKAGE_VENDOR "The Brelta developers")
set(CPACK_PACKAGE_CONTACT "${BRELTA_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "full-screen form for FidoNet-technology network applications")
# Lines of at most 80 columns.
set(CPACK_PACKAGE_DESCRIPTION
    "Brelta is a text-mode program with which the operator of a bulletin-board
system fills in a form to join, update an entry in, or leave a network of
FidoNet-technology systems. Saving writes a plain-text application file
(NAME.ZVN) in the current directory, ready to send to the network's
coordinator.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${BRELTA_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
find_program(DPKG_SHLIBDEPS_EXECUTABLE dpkg-shlibdeps)
if(DPKG_SHLIBDEPS_EXECUTABLE)
  # Reads the libraries the program links (libc6, libtinfo6).
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libtinfo6")
endif()
include(CPack)
