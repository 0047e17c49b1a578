# The Unicode data's licence as a text of its own, for what ships without a Debian copyright file
# (the Windows zip and installer, the site): the character tables are made from the Unicode
# Character Database, whose licence asks that its notice go with every copy. Its one copy in the
# sources is the stanza of packaging/debian/copyright, written out here as plain text.
set(ZELVANE_UNICODE_LICENCE ${PROJECT_BINARY_DIR}/licences/Unicode-DFS-2016.txt)

function(zelvane_write_unicode_licence)
  set(copyright ${PROJECT_SOURCE_DIR}/packaging/debian/copyright)
  file(READ ${copyright} record)
  # The stand-alone stanza: its name, then lines set in by one space, " ." for an empty one.
  string(REGEX MATCH "\nLicense: Unicode-DFS-2016\n( [^\n]*\n)+" stanza "${record}")
  if(NOT stanza)
    message(FATAL_ERROR "${copyright} holds no text of the Unicode-DFS-2016 licence")
  endif()
  string(REGEX REPLACE "^\nLicense: Unicode-DFS-2016" "" text "${stanza}")
  # Twice, since a match takes the line end that the next empty line starts from.
  foreach(pass 1 2)
    string(REPLACE "\n .\n" "\n\n" text "${text}")
  endforeach()
  string(REPLACE "\n " "\n" text "${text}")
  string(PREPEND text "The character tables of Zelvane are made from the Unicode Character Database 15.0.0,\n"
                      "which Unicode, Inc. publishes under this licence:\n")
  file(WRITE ${ZELVANE_UNICODE_LICENCE}.new "${text}")
  file(COPY_FILE ${ZELVANE_UNICODE_LICENCE}.new ${ZELVANE_UNICODE_LICENCE} ONLY_IF_DIFFERENT)
  file(REMOVE ${ZELVANE_UNICODE_LICENCE}.new)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${copyright})
endfunction()

zelvane_write_unicode_licence()
