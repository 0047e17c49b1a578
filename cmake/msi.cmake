# The Windows Installer package, built by wixl (Debian: wixl) from packaging/windows/zelvane.wxs.
# wixl finds the files it packs relative to its working folder, hence the relative paths.
if(NOT WIN32)
  return()
endif()
find_program(ZELVANE_WIXL wixl)
if(NOT ZELVANE_WIXL)
  message(STATUS "wixl was not found: the installer package is not built")
  return()
endif()

set(ZELVANE_MSI ${PROJECT_BINARY_DIR}/zelvane-${PROJECT_VERSION}-x64.msi)
# Everything but the version and the output, run from the top of the sources.
# The texts are the CRLF copies that cmake/packaging.cmake makes for Windows.
file(RELATIVE_PATH texts ${PROJECT_SOURCE_DIR} ${ZELVANE_WINDOWS_TEXTS})
file(RELATIVE_PATH icon ${PROJECT_SOURCE_DIR} ${ZELVANE_ICON})
set(ZELVANE_WIXL_COMMAND
    ${ZELVANE_WIXL} -a x64
    -D Program=$<PATH:RELATIVE_PATH,$<TARGET_FILE:zelvane>,${PROJECT_SOURCE_DIR}>
    -D Icon=${icon}
    -D Texts=${texts}
    -D Lessons=${texts}/lessons
    ${PROJECT_SOURCE_DIR}/packaging/windows/zelvane.wxs ${ZELVANE_LESSONS_WXS})
file(GLOB shipped_texts ${ZELVANE_WINDOWS_TEXTS}/*.txt ${ZELVANE_WINDOWS_TEXTS}/lessons/*.txt)
add_custom_command(
  OUTPUT ${ZELVANE_MSI}
  COMMAND ${ZELVANE_WIXL_COMMAND} -D Version=${PROJECT_VERSION} -o ${ZELVANE_MSI}
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  DEPENDS zelvane ${ZELVANE_ICON} ${PROJECT_SOURCE_DIR}/packaging/windows/zelvane.wxs ${ZELVANE_LESSONS_WXS} ${shipped_texts}
  COMMENT "Building the installer package zelvane-${PROJECT_VERSION}-x64.msi"
  VERBATIM)
add_custom_target(msi ALL DEPENDS ${ZELVANE_MSI})
