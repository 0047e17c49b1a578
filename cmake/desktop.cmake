# The app-menu entry on free desktops: the entry starts the installed command in a terminal, the
# metainfo describes the program to software centres, and the icon is drawn for any size.
if(WIN32 OR APPLE)
  return()
endif()
set(ZELVANE_APP_ID io.github.zelvane.Zelvane)
set(desktop_files ${PROJECT_SOURCE_DIR}/packaging/desktop)
install(FILES ${desktop_files}/${ZELVANE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${desktop_files}/${ZELVANE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${desktop_files}/${ZELVANE_APP_ID}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
