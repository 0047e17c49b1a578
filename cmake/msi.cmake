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
set(ZELVANE_WIXL_COMMAND
    ${ZELVANE_WIXL} -a x64
    -D Program=$<PATH:RELATIVE_PATH,$<TARGET_FILE:zelvane>,${PROJECT_SOURCE_DIR}>
    -D Lessons=lessons
    ${PROJECT_SOURCE_DIR}/packaging/windows/zelvane.wxs ${ZELVANE_LESSONS_WXS})
add_custom_command(
  OUTPUT ${ZELVANE_MSI}
  COMMAND ${ZELVANE_WIXL_COMMAND} -D Version=${PROJECT_VERSION} -o ${ZELVANE_MSI}
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  DEPENDS zelvane ${PROJECT_SOURCE_DIR}/packaging/windows/zelvane.wxs ${ZELVANE_LESSONS_WXS}
          ${ZELVANE_LESSON_DOCUMENT_FILES}
  COMMENT "Building the installer package zelvane-${PROJECT_VERSION}-x64.msi"
  VERBATIM)
add_custom_target(msi ALL DEPENDS ${ZELVANE_MSI})
