# The name the program loads libedit by, for libraries laid out as systems have them, in a scratch
# folder SCRATCH:
#   cmake -DSOURCE_DIR=... -DSCRATCH=... -P libedit_name_test.cmake
cmake_minimum_required(VERSION 3.25)
include(${SOURCE_DIR}/cmake/libedit_name.cmake)
file(REMOVE_RECURSE ${SCRATCH})
# The linker names lib-link, a link to usr/lib, as it may name /lib where that is /usr/lib.
set(defaults ${SCRATCH}/lib-link)
set(cellar ${SCRATCH}/brew/Cellar/libedit/20230828-3.1)
file(MAKE_DIRECTORY ${SCRATCH}/usr/lib ${SCRATCH}/opt/lib ${cellar}/lib ${SCRATCH}/brew/opt ${SCRATCH}/sdk)
foreach(folder IN ITEMS usr/lib opt/lib)
  file(TOUCH ${SCRATCH}/${folder}/libedit.so.2.0.70)
  file(CREATE_LINK libedit.so.2.0.70 ${SCRATCH}/${folder}/libedit.so.2 SYMBOLIC)
  file(CREATE_LINK libedit.so.2 ${SCRATCH}/${folder}/libedit.so SYMBOLIC)
endforeach()
file(CREATE_LINK usr/lib ${SCRATCH}/lib-link SYMBOLIC)
file(TOUCH ${cellar}/lib/libedit.0.dylib)
file(CREATE_LINK libedit.0.dylib ${cellar}/lib/libedit.dylib SYMBOLIC)
file(CREATE_LINK ../Cellar/libedit/20230828-3.1 ${SCRATCH}/brew/opt/libedit SYMBOLIC)
file(TOUCH ${SCRATCH}/sdk/libedit.tbd)

set(failed FALSE)
foreach(case IN ITEMS
        "usr/lib/libedit.so=libedit.so.2"
        "lib-link/libedit.so=libedit.so.2"
        "opt/lib/libedit.so=${SCRATCH}/opt/lib/libedit.so.2"
        "brew/Cellar/libedit/20230828-3.1/lib/libedit.dylib=${SCRATCH}/brew/opt/libedit/lib/libedit.0.dylib"
        "brew/opt/libedit/lib/libedit.dylib=${SCRATCH}/brew/opt/libedit/lib/libedit.0.dylib"
        "sdk/libedit.tbd=/usr/lib/libedit.3.dylib")
  string(REPLACE "=" ";" case "${case}")
  list(GET case 0 library)
  list(GET case 1 expected)
  zelvane_libedit_load_name(${SCRATCH}/${library} "${defaults}" name)
  if(NOT name STREQUAL expected)
    message(SEND_ERROR "${library}: loaded as ${name}, not ${expected}")
    set(failed TRUE)
  endif()
endforeach()
file(REMOVE_RECURSE ${SCRATCH})
if(failed)
  message(FATAL_ERROR "libedit named wrongly")
endif()
