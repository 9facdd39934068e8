# Installing and packaging: cmake --install, and cpack -G DEB for the .deb.

include(GNUInstallDirs)

# The copyright file's contact is the project, as are the changelog's signer and
# the manual's address for bugs; whoever builds the package names only its
# maintainer.
set(BRELTA_UPSTREAM_CONTACT "The Brelta developers <brelta@example.org>")
set(BRELTA_MAINTAINER "${BRELTA_UPSTREAM_CONTACT}"
    CACHE STRING "Maintainer of the .deb: \"Name <mail>\"")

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

# The changelog is the record of the releases: its latest entry names the
# version being built, and its date is the release's.
set(changelog ${PROJECT_SOURCE_DIR}/packaging/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog})
file(STRINGS ${changelog} changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^brelta \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog: the first entry must be for ${PROJECT_VERSION}")
endif()
file(STRINGS ${changelog} changelog_trailer REGEX "^ -- " LIMIT_COUNT 1)
if(NOT changelog_trailer MATCHES ", ([0-9]?[0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "packaging/changelog: the first entry has no date")
endif()
set(day ${CMAKE_MATCH_1})
set(year ${CMAKE_MATCH_3})
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months ${CMAKE_MATCH_2} month)
math(EXPR month "${month} + 1")
string(REGEX REPLACE "^([0-9])$" "0\\1" month "${month}")
string(REGEX REPLACE "^([0-9])$" "0\\1" day "${day}")
set(BRELTA_RELEASE_DATE "${year}-${month}-${day}")
brelta_install_gzipped(${changelog} changelog ${CMAKE_INSTALL_DOCDIR})

# The manual page's title line gets the version being built and the release's date.
set(man_page ${CMAKE_BINARY_DIR}/brelta.1)
add_custom_command(OUTPUT ${man_page}
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR}/docs/brelta.1 -DOUTPUT=${man_page}
          -DVERSION=${PROJECT_VERSION} -DDATE=${BRELTA_RELEASE_DATE}
          -P ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
  DEPENDS ${PROJECT_SOURCE_DIR}/docs/brelta.1 ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake VERBATIM)
brelta_install_gzipped(${man_page} brelta.1 ${CMAKE_INSTALL_MANDIR}/man1)

# Loaded by bash-completion when "brelta" is first completed.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/brelta.bash
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME brelta)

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
# Two packages of one commit are the same byte for byte: their files' times
# are the last commit's, or the release's where there is no git.
configure_file(${PROJECT_SOURCE_DIR}/cmake/CPackProject.cmake.in
               ${CMAKE_BINARY_DIR}/CPackProject.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/CPackProject.cmake)
include(CPack)
