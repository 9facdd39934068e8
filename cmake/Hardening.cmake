# Debian's hardening for the optimised build, which make install and the .deb
# carry: the program handles a password and files from outside. The flags are
# those dpkg-buildflags gives with every hardening feature on (what a Debian
# package asks for by hardening=+all): fortified library calls, a strong
# stack protector, format checks, a read-only relocation table resolved at
# start (relro, now); and PIE. Its -g and -O are left to the build type, its
# path mapping to the top CMakeLists. Where dpkg-buildflags is missing, the
# same flags are given here. Not for an unoptimised build (fortification
# needs the optimiser), nor under the sanitizers or the fuzzers.
option(BRELTA_HARDENING "Build optimised programs with Debian's hardening flags" ON)

if(BRELTA_HARDENING AND NOT BRELTA_SANITIZE AND NOT BRELTA_FUZZ
   AND CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
  find_program(DPKG_BUILDFLAGS_EXECUTABLE dpkg-buildflags)
  set(hardening_compile)
  set(hardening_link)
  if(DPKG_BUILDFLAGS_EXECUTABLE)
    foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
      execute_process(
        COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                ${DPKG_BUILDFLAGS_EXECUTABLE} --get ${kind}
        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
      if(NOT status EQUAL 0)
        message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed")
      endif()
      separate_arguments(flags UNIX_COMMAND "${flags}")
      list(FILTER flags EXCLUDE REGEX "^-(g|O.*|ffile-prefix-map=.*|fdebug-prefix-map=.*)$")
      if(kind STREQUAL "LDFLAGS")
        list(APPEND hardening_link ${flags})
      else()
        list(APPEND hardening_compile ${flags})
      endif()
    endforeach()
  else()
    set(hardening_compile -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2 -fstack-protector-strong
                          -Wformat -Werror=format-security)
    set(hardening_link -Wl,-z,relro -Wl,-z,now)
  endif()
  add_compile_options(${hardening_compile})
  add_link_options(${hardening_link})
  include(CheckPIESupported)
  check_pie_supported()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  message(STATUS "Hardening: ${hardening_compile} ${hardening_link} PIE")
endif()
