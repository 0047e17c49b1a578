# How Zelvane is installed and packaged. The program opens its lesson documents by bare name
# from the folder it is started in. On Windows one folder holds it beside them, and Explorer
# starts a program in its own folder. Elsewhere the command in bin/ is a launcher that changes
# into the documents' folder and starts the program from libexec/. It sets what CPack needs;
# include(CPack) follows it.
include(GNUInstallDirs)
include(${CMAKE_CURRENT_LIST_DIR}/release.cmake)

# Copies `source` to `copy` with CRLF line ends, byte for byte otherwise, and again whenever the
# source changes. The copy is rewritten only when it would differ, so packages are not rebuilt
# for nothing.
function(zelvane_crlf_copy source copy)
  file(READ ${source} text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${copy}.new "${text}")
  file(COPY_FILE ${copy}.new ${copy} ONLY_IF_DIFFERENT)
  file(REMOVE ${copy}.new)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
endfunction()

set(CPACK_PACKAGE_NAME zelvane)
set(CPACK_PACKAGE_VENDOR "The Zelvane developers")
set(ZELVANE_MAINTAINER "Zelvane developers <zelvane@example.org>" CACHE STRING "Maintainer of the packages, as Name <address>")
set(CPACK_PACKAGE_CONTACT "${ZELVANE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "text-only tutorial for a first start in Python")
# Debian shows the lines as they are: each under 80 characters.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Zelvane teaches people who have never programmed their first Python in a\n"
  "console. A menu offers seven topics: what Python is, print statements,\n"
  "objects and operators, modules, functions and methods, lists and\n"
  "dictionaries, and while loops with if and else. Each topic opens its\n"
  "plain-text lesson document in the desktop's viewer, and five of them then\n"
  "lead through a short typing exercise that checks each typed line and\n"
  "answers it.")
set(CPACK_STRIP_FILES ON)
# The source package (cpack --config build/CPackSourceConfig.cmake) holds the sources alone: none
# of what .gitignore keeps out of them, the build folders and npm's node_modules among them, nor
# git's own.
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\.git/" "/\\.git$" "/build[^/]*/" "/out/" "/node_modules/")
# The packages land in the build folder, wherever cpack is run from.
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR})
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

if(WIN32)
  # Every text shipped for Windows has CRLF line ends: Notepad before Windows 10 1809 shows a file
  # of LF line ends as one long line. The sources keep LF; the zip and the installer package
  # (cmake/msi.cmake) take these copies. The licences go with every copy of the program.
  set(ZELVANE_WINDOWS_TEXTS ${PROJECT_BINARY_DIR}/packaging/windows)
  foreach(document IN LISTS ZELVANE_LESSON_DOCUMENTS)
    zelvane_crlf_copy(${PROJECT_SOURCE_DIR}/lessons/${document} ${ZELVANE_WINDOWS_TEXTS}/lessons/${document})
  endforeach()
  zelvane_crlf_copy(${PROJECT_SOURCE_DIR}/LICENSE ${ZELVANE_WINDOWS_TEXTS}/LICENSE.txt)
  zelvane_crlf_copy(${ZELVANE_UNICODE_LICENCE} ${ZELVANE_WINDOWS_TEXTS}/LICENSE-Unicode.txt)
  configure_file(packaging/windows/README.txt ${ZELVANE_WINDOWS_TEXTS}/README.txt @ONLY NEWLINE_STYLE CRLF)
  install(TARGETS zelvane RUNTIME DESTINATION .)
  list(TRANSFORM ZELVANE_LESSON_DOCUMENTS PREPEND ${ZELVANE_WINDOWS_TEXTS}/lessons/ OUTPUT_VARIABLE windows_documents)
  install(FILES ${windows_documents} DESTINATION .)
  install(FILES ${ZELVANE_WINDOWS_TEXTS}/README.txt ${ZELVANE_WINDOWS_TEXTS}/LICENSE.txt
                ${ZELVANE_WINDOWS_TEXTS}/LICENSE-Unicode.txt DESTINATION .)
  set(CPACK_GENERATOR ZIP)
  return()
endif()

set(zelvane_lessons_dir ${CMAKE_INSTALL_DATADIR}/zelvane/lessons)
set(zelvane_program_dir ${CMAKE_INSTALL_LIBEXECDIR}/zelvane)
install(TARGETS zelvane RUNTIME DESTINATION ${zelvane_program_dir})
install(FILES ${ZELVANE_LESSON_DOCUMENT_FILES} DESTINATION ${zelvane_lessons_dir})

# The launcher knows the program and the documents by their paths relative to its own folder's
# prefix, so the installed tree works wherever it is put (cmake --install --prefix, a package).
# The full folders count, since a packager may give any of them as an absolute path.
file(RELATIVE_PATH ZELVANE_BIN_IN_PREFIX ${CMAKE_INSTALL_PREFIX} ${CMAKE_INSTALL_FULL_BINDIR})
file(RELATIVE_PATH ZELVANE_PREFIX_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_PREFIX})
file(RELATIVE_PATH ZELVANE_LESSONS_IN_PREFIX ${CMAKE_INSTALL_PREFIX} ${CMAKE_INSTALL_FULL_DATADIR}/zelvane/lessons)
file(RELATIVE_PATH ZELVANE_PROGRAM_IN_PREFIX ${CMAKE_INSTALL_PREFIX} ${CMAKE_INSTALL_FULL_LIBEXECDIR}/zelvane/zelvane)
configure_file(packaging/zelvane.sh.in packaging/zelvane @ONLY)
install(PROGRAMS ${CMAKE_CURRENT_BINARY_DIR}/packaging/zelvane DESTINATION ${CMAKE_INSTALL_BINDIR})

# The manual page and the package's change log are compressed as Debian wants them: at the
# highest level, with no name or time stamp in the header, so that every build gives the same
# bytes. The manual page's version and date are the release's (cmake/release.cmake).
find_program(ZELVANE_GZIP gzip REQUIRED)
configure_file(docs/zelvane.1 packaging/manual/zelvane.1 @ONLY)
set(compressed_docs)
foreach(source IN ITEMS ${CMAKE_CURRENT_BINARY_DIR}/packaging/manual/zelvane.1 ${PROJECT_SOURCE_DIR}/packaging/debian/changelog)
  get_filename_component(name ${source} NAME)
  set(copy ${CMAKE_CURRENT_BINARY_DIR}/packaging/${name})
  add_custom_command(OUTPUT ${copy}.gz
                     COMMAND ${CMAKE_COMMAND} -E copy ${source} ${copy}
                     COMMAND ${ZELVANE_GZIP} -9nf ${copy}
                     DEPENDS ${source} VERBATIM)
  list(APPEND compressed_docs ${copy}.gz)
endforeach()
add_custom_target(zelvane_compressed_docs DEPENDS ${compressed_docs})
# Whatever builds the program builds these too, so that an install after it finds them.
add_dependencies(zelvane zelvane_compressed_docs)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/packaging/zelvane.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES packaging/debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR}
        RENAME changelog.Debian.gz)

if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  set(CPACK_GENERATOR DEB)
else()
  set(CPACK_GENERATOR TGZ)
endif()
# A prefix given at install time or to cpack moves the install folders given relative to it only.
# With one given as an absolute path, as a distribution's package build gives them, the packages are
# staged with DESTDIR under the configured prefix, so that nothing lands in the system's own
# folders; the tests that install into a scratch prefix are then left out.
set(ZELVANE_RELOCATABLE_INSTALL ON)
foreach(folder IN ITEMS BINDIR LIBEXECDIR DATAROOTDIR DATADIR MANDIR DOCDIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${folder}}")
    set(ZELVANE_RELOCATABLE_INSTALL OFF)
    set(CPACK_SET_DESTDIR ON)
  endif()
endforeach()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The first packaging of this version; it and packaging/debian/changelog name the same release.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ZELVANE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The line editor is loaded once a terminal is found, out of the sight of shlibdeps; without a
# dependency on it, cpack refuses to make the .deb (cmake/cpack_project.cmake).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${ZELVANE_LIBEDIT_DEB_DEPENDS}")
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/cpack_project.cmake)
# The documents open through xdg-open; without it the tutorial still runs, opening nothing.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xdg-utils)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
