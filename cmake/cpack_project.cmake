# Read by cpack for each generator it runs (CPACK_PROJECT_CONFIG_FILE), when the package is made.
# The .deb must name the package of the line editor's library: loaded once a terminal is found, it
# is no library that dpkg-shlibdeps could see, and without it the tutorial edits no line. Where the
# build found none to name (not a Debian system, or libedit not installed from a package), making
# the .deb fails here; the other generators are left alone.
if(CPACK_GENERATOR STREQUAL "DEB" AND NOT CPACK_DEBIAN_PACKAGE_DEPENDS MATCHES "libedit")
  message(FATAL_ERROR
    "The .deb would not depend on libedit, which the program loads at a terminal, and none of the "
    "system's Debian packages was found to hold it when the build was configured. Make the .deb on "
    "Debian or a system derived from it, with libedit-dev installed, or configure with "
    "-DZELVANE_LIBEDIT_DEB_DEPENDS=\"libedit2 (>= ...)\"; or make another kind of package (cpack -G TGZ).")
endif()
