# The release's own record is NEWS: a heading "Zelvane VERSION, YYYY-MM-DD" a release, the newest
# first. The manual page's date and the metainfo's releases are made from it, so that a build on
# any day gives the same files; the version is project()'s, which the first heading must name
# (tests/scripts/release_test.sh).
#   ZELVANE_RELEASE_DATE      the newest heading's date
#   ZELVANE_RELEASE_MONTH     the same as the manual page gives it ("December 2026")
#   ZELVANE_METAINFO_RELEASES a <release> element a heading
file(STRINGS ${PROJECT_SOURCE_DIR}/NEWS headings REGEX "^Zelvane [0-9.]+, [0-9]+-[0-9]+-[0-9]+$")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/NEWS)
if(NOT headings)
  message(FATAL_ERROR "NEWS has no heading \"Zelvane VERSION, YYYY-MM-DD\"")
endif()
set(ZELVANE_METAINFO_RELEASES)
foreach(heading IN LISTS headings)
  string(REGEX REPLACE "^Zelvane ([0-9.]+), (.*)$" "    <release version=\"\\1\" date=\"\\2\"/>\n" release "${heading}")
  string(APPEND ZELVANE_METAINFO_RELEASES "${release}")
endforeach()
string(STRIP "${ZELVANE_METAINFO_RELEASES}" ZELVANE_METAINFO_RELEASES)
list(GET headings 0 newest)
string(REGEX REPLACE "^.*, " "" ZELVANE_RELEASE_DATE "${newest}")
string(REGEX MATCH "^([0-9]+)-([0-9]+)" _ "${ZELVANE_RELEASE_DATE}")
set(months January February March April May June July August September October November December)
math(EXPR month "${CMAKE_MATCH_2} - 1")
list(GET months ${month} month_name)
set(ZELVANE_RELEASE_MONTH "${month_name} ${CMAKE_MATCH_1}")
