# The lesson documents, as the program's own table names them (src/lessons/lesson_documents.h),
# in menu order: ZELVANE_LESSON_DOCUMENTS holds the names, ZELVANE_LESSON_DOCUMENT_FILES their
# files in lessons/. For the shell and the installer the same list is written out: one name a line
# in lesson_documents.txt, and the installer's documents component in packaging/lessons.wxs, a
# fragment built together with packaging/windows/zelvane.wxs.
set(lesson_table ${PROJECT_SOURCE_DIR}/src/lessons/lesson_documents.h)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${lesson_table})
file(STRINGS ${lesson_table} lesson_rows REGEX "^ *{[a-z_]+, \"[^\"]+\"},")
set(ZELVANE_LESSON_DOCUMENTS)
set(ZELVANE_LESSON_DOCUMENT_FILES)
foreach(row IN LISTS lesson_rows)
  string(REGEX REPLACE "^ *{[a-z_]+, \"([^\"]+)\"},.*" "\\1" document "${row}")
  list(APPEND ZELVANE_LESSON_DOCUMENTS ${document})
  list(APPEND ZELVANE_LESSON_DOCUMENT_FILES ${PROJECT_SOURCE_DIR}/lessons/${document})
endforeach()
if(NOT ZELVANE_LESSON_DOCUMENTS)
  message(FATAL_ERROR "no lesson documents found in ${lesson_table}")
endif()

list(JOIN ZELVANE_LESSON_DOCUMENTS "\n" document_lines)
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/lesson_documents.txt CONTENT "${document_lines}\n" @ONLY)

set(ZELVANE_LESSONS_WXS ${PROJECT_BINARY_DIR}/packaging/lessons.wxs)
set(files)
foreach(document IN LISTS ZELVANE_LESSON_DOCUMENTS)
  string(APPEND files
    "      <File Id=\"${document}\" Name=\"${document}\" Source=\"$(var.Lessons)/${document}\"/>\n")
endforeach()
# A per-user component is known by a value of the user's registry, not by a file.
file(CONFIGURE OUTPUT ${ZELVANE_LESSONS_WXS} CONTENT
"<?xml version=\"1.0\" encoding=\"utf-8\"?>
<!-- Made by cmake/lessons.cmake from the lesson table: the lesson documents' component. -->
<Wix xmlns=\"http://schemas.microsoft.com/wix/2006/wi\">
  <Fragment>
  <DirectoryRef Id=\"INSTALLDIR\">
    <Component Id=\"Lessons\" Guid=\"*\" Win64=\"yes\">
${files}      <RegistryValue Root=\"HKCU\" Key=\"Software\\Zelvane developers\\Zelvane\" Name=\"Lessons\" Type=\"integer\"
                     Value=\"1\" KeyPath=\"yes\"/>
    </Component>
  </DirectoryRef>
  <ComponentGroup Id=\"LessonDocuments\">
    <ComponentRef Id=\"Lessons\"/>
  </ComponentGroup>
  </Fragment>
</Wix>
")
