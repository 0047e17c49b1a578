# The lesson documents, as lessons/lesson_documents.list names them, in menu order:
# ZELVANE_LESSON_DOCUMENTS holds the names, ZELVANE_LESSON_DOCUMENT_FILES their files in lessons/.
# The program's table of routines and documents is made from the same list, as a header in the
# build folder; for the shell and the installer the list is written out too: one name a line in
# lesson_documents.txt, and the installer's documents component in packaging/lessons.wxs, a
# fragment built together with packaging/windows/zelvane.wxs.
set(lesson_list ${PROJECT_SOURCE_DIR}/lessons/lesson_documents.list)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${lesson_list})
file(STRINGS ${lesson_list} lesson_rows REGEX "^[^#]")
set(ZELVANE_LESSON_DOCUMENTS)
set(ZELVANE_LESSON_DOCUMENT_FILES)
set(table_rows)
foreach(row IN LISTS lesson_rows)
  if(NOT row MATCHES "^([a-z_]+\\.txt) +([a-z_]+)$")
    message(FATAL_ERROR "${lesson_list}: a row is a document's name and its routine's: ${row}")
  endif()
  list(APPEND ZELVANE_LESSON_DOCUMENTS ${CMAKE_MATCH_1})
  list(APPEND ZELVANE_LESSON_DOCUMENT_FILES ${PROJECT_SOURCE_DIR}/lessons/${CMAKE_MATCH_1})
  string(APPEND table_rows "    {${CMAKE_MATCH_2}, \"${CMAKE_MATCH_1}\"},\n")
endforeach()
list(LENGTH ZELVANE_LESSON_DOCUMENTS document_count)
if(document_count EQUAL 0)
  message(FATAL_ERROR "no lesson documents found in ${lesson_list}")
endif()

set(ZELVANE_GENERATED_DIR ${PROJECT_BINARY_DIR}/generated)
file(CONFIGURE OUTPUT ${ZELVANE_GENERATED_DIR}/lessons/lesson_document_rows.h CONTENT
"// Made by cmake/lessons.cmake from lessons/lesson_documents.list.
inline constexpr std::array<LessonDocument, ${document_count}> lesson_documents{{
${table_rows}}};
")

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
<!-- Made by cmake/lessons.cmake from lessons/lesson_documents.list: the lesson documents' component. -->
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
