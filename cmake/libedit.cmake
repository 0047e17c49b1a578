# libedit, the line editor at a terminal. The program loads it itself once it finds a person at
# a terminal (a library linked to the program would cost every start, through a pipe too, the
# loading of three libraries more), so only its header is needed to build, and its shared
# library's name, ZELVANE_LIBEDIT_NAME. Debian and most Linux systems describe it to pkg-config;
# macOS and the BSDs ship it in the system without that.
#
# For the Debian package, ZELVANE_LIBEDIT_DEB_DEPENDS: the dependency on the package holding that
# library, as its shlibs file states it, since dpkg-shlibdeps sees no library loaded later.
# A cross-build gives the target's load name and a header folder (ZELVANE_LIBEDIT_INCLUDE_DIR):
# nothing of the build host's is looked for.
if(ZELVANE_LIBEDIT_INCLUDE_DIR AND ZELVANE_LIBEDIT_NAME)
  set(libedit_include_dirs ${ZELVANE_LIBEDIT_INCLUDE_DIR})
else()
  find_package(PkgConfig QUIET)
  if(PKG_CONFIG_FOUND)
    pkg_check_modules(LIBEDIT QUIET libedit)
  endif()
  if(LIBEDIT_FOUND)
    set(libedit_include_dirs ${LIBEDIT_INCLUDE_DIRS})
    find_library(LIBEDIT_LIBRARY edit HINTS ${LIBEDIT_LIBRARY_DIRS})
  else()
    find_path(libedit_include_dirs histedit.h)
    find_library(LIBEDIT_LIBRARY edit)
  endif()
  if(NOT libedit_include_dirs OR NOT LIBEDIT_LIBRARY)
    message(FATAL_ERROR "libedit is required: install libedit-dev (Debian, Ubuntu) or libedit-devel")
  endif()
  include(${CMAKE_CURRENT_LIST_DIR}/libedit_name.cmake)
  get_filename_component(libedit_file ${LIBEDIT_LIBRARY} REALPATH)
  zelvane_libedit_load_name(${LIBEDIT_LIBRARY} "${CMAKE_CXX_IMPLICIT_LINK_DIRECTORIES}" libedit_name)
endif()
set(ZELVANE_LIBEDIT_NAME ${libedit_name} CACHE STRING "The line editor's shared library, as the program loads it")
message(STATUS "libedit: loaded at a terminal as ${ZELVANE_LIBEDIT_NAME}")

add_library(zelvane::libedit INTERFACE IMPORTED)
target_include_directories(zelvane::libedit INTERFACE ${libedit_include_dirs})
target_compile_definitions(zelvane::libedit INTERFACE ZELVANE_LIBEDIT_NAME="${ZELVANE_LIBEDIT_NAME}")
target_link_libraries(zelvane::libedit INTERFACE ${CMAKE_DL_LIBS})

# One given at configure time (-DZELVANE_LIBEDIT_DEB_DEPENDS=...) is taken as it is. Where none is
# found, the build goes on: only making the .deb fails (cmake/cpack_project.cmake).
find_program(ZELVANE_DPKG_QUERY dpkg-query)
if(ZELVANE_DPKG_QUERY AND libedit_file AND NOT ZELVANE_LIBEDIT_DEB_DEPENDS)
  execute_process(COMMAND ${ZELVANE_DPKG_QUERY} -S ${libedit_file} OUTPUT_VARIABLE libedit_owner
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  string(REGEX REPLACE ":.*" "" libedit_package "${libedit_owner}")
  if(libedit_package)
    execute_process(COMMAND ${ZELVANE_DPKG_QUERY} --control-show ${libedit_package} shlibs
                    OUTPUT_VARIABLE libedit_shlibs ERROR_QUIET)
    # A line of shlibs: library name, major version, dependency.
    if(libedit_shlibs MATCHES "(^|\n)libedit [0-9]+ ([^\n]+)")
      set(ZELVANE_LIBEDIT_DEB_DEPENDS "${CMAKE_MATCH_2}")
    endif()
  endif()
endif()
