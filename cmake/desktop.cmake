# The app-menu entry on free desktops: the entry starts the installed command in a terminal, the
# metainfo describes the program to software centres, and the icon is drawn for any size.
if(WIN32 OR APPLE)
  return()
endif()
set(ZELVANE_APP_ID io.github.zelvane.Zelvane)
set(desktop_files ${PROJECT_SOURCE_DIR}/packaging/desktop)
install(FILES ${desktop_files}/${ZELVANE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# Its releases are NEWS's (cmake/release.cmake).
set(ZELVANE_METAINFO ${PROJECT_BINARY_DIR}/packaging/${ZELVANE_APP_ID}.metainfo.xml)
configure_file(${desktop_files}/${ZELVANE_APP_ID}.metainfo.xml ${ZELVANE_METAINFO} @ONLY)
install(FILES ${ZELVANE_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${desktop_files}/${ZELVANE_APP_ID}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
