# The distribution's compiler and linker flags, as its own packages are built with them: hardening
# (fortified functions, a strong stack protector, RELRO bound at start) and the build's paths made
# relative with -ffile-prefix-map, so that the package is the same from any build folder. Read
# from dpkg-buildflags where it exists, before the compiler is set up; a packager's own
# DEB_BUILD_MAINT_OPTIONS are kept, else every hardening feature is asked for. Included before
# project() when ZELVANE_DISTRIBUTION_FLAGS is on (the package preset).
find_program(ZELVANE_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT ZELVANE_DPKG_BUILDFLAGS)
  message(STATUS "dpkg-buildflags was not found: the package is built with CMake's own flags")
  return()
endif()
set(maint_options hardening=+all)
if(DEFINED ENV{DEB_BUILD_MAINT_OPTIONS})
  set(maint_options "$ENV{DEB_BUILD_MAINT_OPTIONS}")
endif()
function(zelvane_build_flags out)
  set(flags)
  foreach(kind IN LISTS ARGN)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env "DEB_BUILD_MAINT_OPTIONS=${maint_options}"
                            ${ZELVANE_DPKG_BUILDFLAGS} --get ${kind}
                    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE
                    COMMAND_ERROR_IS_FATAL ANY)
    string(APPEND flags " ${value}")
  endforeach()
  set(${out} "${flags}" PARENT_SCOPE)
endfunction()
# CMake takes no CPPFLAGS: the preprocessor's flags go with the compiler's. dpkg-buildflags maps
# the source folder it is run in; the build folder, wherever it is, is mapped too, quoted for the
# shell that runs the compiler, since its path may hold a space.
zelvane_build_flags(cxx_flags CPPFLAGS CXXFLAGS)
zelvane_build_flags(linker_flags LDFLAGS)
set(CMAKE_CXX_FLAGS_INIT "${cxx_flags} '-ffile-prefix-map=${CMAKE_BINARY_DIR}=.'")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${linker_flags}")
message(STATUS "The distribution's flags:${cxx_flags}; linker:${linker_flags}")
