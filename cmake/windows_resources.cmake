# The Windows program's resources: the icon, drawn at build time from the same picture the free
# desktops show, the version information and the manifest, compiled in by windres.
if(NOT WIN32)
  return()
endif()
enable_language(RC)
find_program(ZELVANE_RSVG_CONVERT rsvg-convert REQUIRED)  # Debian: librsvg2-bin
find_program(ZELVANE_ICOTOOL icotool REQUIRED)            # Debian: icoutils

set(resources ${PROJECT_BINARY_DIR}/packaging/resources)
set(svg ${PROJECT_SOURCE_DIR}/packaging/desktop/io.github.zelvane.Zelvane.svg)
set(ZELVANE_ICON ${resources}/zelvane.ico)
# Explorer picks the size it needs; 256 is kept as PNG, as Windows stores its large icons.
set(icon_pngs)
set(icotool_inputs)
foreach(size IN ITEMS 16 24 32 48 64 256)
  set(png ${resources}/zelvane-${size}.png)
  add_custom_command(OUTPUT ${png}
                     COMMAND ${ZELVANE_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${svg}
                     DEPENDS ${svg} VERBATIM)
  list(APPEND icon_pngs ${png})
  if(size EQUAL 256)
    list(APPEND icotool_inputs -r ${png})
  else()
    list(APPEND icotool_inputs ${png})
  endif()
endforeach()
add_custom_command(OUTPUT ${ZELVANE_ICON}
                   COMMAND ${ZELVANE_ICOTOOL} -c -o ${ZELVANE_ICON} ${icotool_inputs}
                   DEPENDS ${icon_pngs} VERBATIM)
add_custom_target(zelvane_icon DEPENDS ${ZELVANE_ICON})

# The copyright line of the licence, and its name from its first line.
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE ZELVANE_LICENCE LIMIT_COUNT 1)
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE ZELVANE_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)
set(ZELVANE_MANIFEST ${resources}/zelvane.exe.manifest)
configure_file(packaging/windows/zelvane.exe.manifest ${ZELVANE_MANIFEST} @ONLY)
configure_file(packaging/windows/zelvane.rc.in ${resources}/zelvane.rc @ONLY)
target_sources(zelvane PRIVATE ${resources}/zelvane.rc)
set_source_files_properties(${resources}/zelvane.rc PROPERTIES OBJECT_DEPENDS "${ZELVANE_ICON};${ZELVANE_MANIFEST}")
add_dependencies(zelvane zelvane_icon)
