# The manual page as installed: the title line of SOURCE with the version and
# date of the build, written to OUTPUT.
# cmake -DSOURCE=... -DOUTPUT=... -DVERSION=... -DDATE=... -P ManPage.cmake
file(READ ${SOURCE} page)
string(REGEX REPLACE "\n\\.TH [^\n]*" "\n.TH BRELTA 1 \"${DATE}\" \"brelta ${VERSION}\" \"User Commands\""
       page "${page}")
if(NOT page MATCHES "\n\\.TH BRELTA 1 \"${DATE}\"")
  message(FATAL_ERROR "${SOURCE}: no .TH line")
endif()
file(WRITE ${OUTPUT} "${page}")
