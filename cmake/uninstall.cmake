# A prefix install (cmake --install build --prefix ~/.local) leaves its own way out: the script
# libexec/zelvane/uninstall, and beside it the record that the script reads, of every file the
# install put into the prefix and every folder it made for them. Kept in the prefix, the record
# outlives the build tree's install_manifest.txt, which each later install rewrites; an install
# over an earlier one adds to the earlier record, so that a reinstall forgets neither the folders
# the first install made nor the files an older version put there. A package holds neither: its
# files are its package manager's to remove, and an install staged with DESTDIR (as packagers
# stage one) leaves no script or record, since what it finds missing there is no guide to what
# the final prefix lacks.
#   zelvane_install_record(BEGIN) before the first install rule, (END) after the last.
if(WIN32)
  function(zelvane_install_record)
  endfunction()
  return()
endif()
# The package is made of every install rule but these.
set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};${PROJECT_NAME};Unspecified;/")

function(zelvane_install_record when)
  if(when STREQUAL "BEGIN")
    # Whatever component is installed, before the first file is copied: a name that holds a line
    # break is refused, as it
    # would split an entry of the record in two, and so is one with ';', '[' or ']', which change
    # how CMake splits the lists its install rules are made of: they copy part of the files and
    # stop; and one with '\', which CMake takes for a folder separator. Then a relative prefix
    # is made absolute from the working folder, as the install rules would take it, so that it
    # can be walked up to the folders that exist.
    install(CODE [=[
      foreach(zelvane_what IN ITEMS "the prefix" DESTDIR)
        if(zelvane_what STREQUAL DESTDIR)
          set(zelvane_name "$ENV{DESTDIR}")
        else()
          set(zelvane_name "${CMAKE_INSTALL_PREFIX}")
        endif()
        set(zelvane_character)
        if(zelvane_name MATCHES "\n")
          set(zelvane_character "a line break")
        elseif(zelvane_name MATCHES ";")
          set(zelvane_character "';'")
        elseif(zelvane_name MATCHES "\\[")
          set(zelvane_character "'['")
        elseif(zelvane_name MATCHES "]")
          set(zelvane_character "']'")
        elseif(zelvane_name MATCHES "\\\\")
          set(zelvane_character "'\\'")
        endif()
        # The leading space keeps CMake from breaking the line.
        if(zelvane_character)
          message(FATAL_ERROR " zelvane: nothing was installed: ${zelvane_what} holds ${zelvane_character}, which the install cannot take in a folder's name")
        endif()
      endforeach()
      get_filename_component(CMAKE_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
    ]=] ALL_COMPONENTS)
    # The folders that the install rules name and that do not exist yet, with every missing
    # folder above them, read from the install script that runs this code.
    install(CODE [=[
      set(zelvane_made_folders)
      if("$ENV{DESTDIR}" STREQUAL "")
        file(STRINGS "${CMAKE_CURRENT_LIST_FILE}" zelvane_rules REGEX "^ *file\\(INSTALL DESTINATION \"")
        foreach(zelvane_rule IN LISTS zelvane_rules)
          string(REGEX REPLACE "^ *file\\(INSTALL DESTINATION \"([^\"]*)\".*" "\\1" zelvane_folder "${zelvane_rule}")
          string(REPLACE "\${CMAKE_INSTALL_PREFIX}" "${CMAKE_INSTALL_PREFIX}" zelvane_folder "${zelvane_folder}")
          while(NOT IS_DIRECTORY "${zelvane_folder}" AND NOT zelvane_folder STREQUAL "/")
            list(APPEND zelvane_made_folders "${zelvane_folder}")
            get_filename_component(zelvane_folder "${zelvane_folder}" DIRECTORY)
          endwhile()
        endforeach()
      endif()
    ]=] COMPONENT install_record)
    return()
  endif()

  # Where the uninstaller and its record go: the full folder, which a packager may give as an
  # absolute path; a relative one follows the prefix that the install is given.
  file(RELATIVE_PATH program_dir_in_prefix ${CMAKE_INSTALL_PREFIX} ${CMAKE_INSTALL_FULL_LIBEXECDIR}/zelvane)
  if(IS_ABSOLUTE ${CMAKE_INSTALL_LIBEXECDIR})
    set(program_dir_at_install ${CMAKE_INSTALL_FULL_LIBEXECDIR}/zelvane)
  else()
    set(program_dir_at_install "\${CMAKE_INSTALL_PREFIX}/${program_dir_in_prefix}")
  endif()
  set(ZELVANE_RECORD_IN_PREFIX ${program_dir_in_prefix}/installed)
  set(uninstaller ${PROJECT_BINARY_DIR}/packaging/uninstall)
  configure_file(packaging/uninstall.sh.in ${uninstaller} @ONLY)
  find_program(ZELVANE_CKSUM cksum REQUIRED)
  # The record: the prefix, then each file with its checksum and size as cksum gives them, then
  # the folders inside the prefix deepest first, then the prefix itself (".") and the folders
  # above it ("..", "../..") that the install made, each named relative to the prefix, one a
  # line. Earlier records named no prefix, gave the files no checksum, wrote the prefix as an
  # empty name and those above it with a slash at the end. A file an earlier install put there
  # keeps the checksum it was given then.
  string(CONFIGURE [=[
    if("$ENV{DESTDIR}" STREQUAL "")
      file(INSTALL DESTINATION "@program_dir_at_install@" TYPE PROGRAM FILES "@uninstaller@")
      set(zelvane_record "@program_dir_at_install@/installed")
      list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${zelvane_record}")
      set(zelvane_files)
      set(zelvane_folders)
      if(EXISTS "${zelvane_record}")
        file(STRINGS "${zelvane_record}" zelvane_entries ENCODING UTF-8)
        foreach(zelvane_entry IN LISTS zelvane_entries)
          if(zelvane_entry MATCHES "^file ([0-9]+ [0-9]+) (.+)$")
            list(APPEND zelvane_files "${CMAKE_MATCH_2}")
            set("zelvane_sum ${CMAKE_MATCH_2}" "${CMAKE_MATCH_1}")
          elseif(zelvane_entry MATCHES "^file (.+)$")
            list(APPEND zelvane_files "${CMAKE_MATCH_1}")
          elseif(zelvane_entry MATCHES "^folder (.*)$")
            list(APPEND zelvane_folders "${CMAKE_MATCH_1}")
          endif()
        endforeach()
      endif()
      foreach(zelvane_file IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
        file(RELATIVE_PATH zelvane_file "${CMAKE_INSTALL_PREFIX}" "${zelvane_file}")
        list(APPEND zelvane_files "${zelvane_file}")
        unset("zelvane_sum ${zelvane_file}")
      endforeach()
      # The record is the uninstaller's to take out last, and has no checksum of its own.
      file(RELATIVE_PATH zelvane_record_name "${CMAKE_INSTALL_PREFIX}" "${zelvane_record}")
      list(REMOVE_ITEM zelvane_files "${zelvane_record_name}")
      list(REMOVE_DUPLICATES zelvane_files)
      set(zelvane_unsummed)
      foreach(zelvane_file IN LISTS zelvane_files)
        if(NOT DEFINED "zelvane_sum ${zelvane_file}" AND EXISTS "${CMAKE_INSTALL_PREFIX}/${zelvane_file}")
          list(APPEND zelvane_unsummed "${CMAKE_INSTALL_PREFIX}/${zelvane_file}")
        endif()
      endforeach()
      if(zelvane_unsummed)
        execute_process(COMMAND "@ZELVANE_CKSUM@" ${zelvane_unsummed} OUTPUT_VARIABLE zelvane_sums COMMAND_ERROR_IS_FATAL ANY)
        string(REGEX REPLACE "\n$" "" zelvane_sums "${zelvane_sums}")
        string(REPLACE "\n" ";" zelvane_sums "${zelvane_sums}")
        foreach(zelvane_line IN LISTS zelvane_sums)
          string(REGEX MATCH "^([0-9]+ [0-9]+) (.*)$" zelvane_line "${zelvane_line}")
          file(RELATIVE_PATH zelvane_file "${CMAKE_INSTALL_PREFIX}" "${CMAKE_MATCH_2}")
          set("zelvane_sum ${zelvane_file}" "${CMAKE_MATCH_1}")
        endforeach()
      endif()
      foreach(zelvane_folder IN LISTS zelvane_made_folders)
        file(RELATIVE_PATH zelvane_folder "${CMAKE_INSTALL_PREFIX}" "${zelvane_folder}")
        list(APPEND zelvane_folders "${zelvane_folder}")
      endforeach()
      set(zelvane_inside)
      set(zelvane_above)
      foreach(zelvane_folder IN LISTS zelvane_folders)
        string(REGEX REPLACE "/+$" "" zelvane_folder "${zelvane_folder}")
        if(zelvane_folder STREQUAL "")
          set(zelvane_folder .)
        endif()
        if(zelvane_folder MATCHES "^\\.(\\.(/\\.\\.)*)?$")
          list(APPEND zelvane_above "${zelvane_folder}")
        else()
          list(APPEND zelvane_inside "${zelvane_folder}")
        endif()
      endforeach()
      list(REMOVE_DUPLICATES zelvane_inside)
      list(SORT zelvane_inside)
      list(REVERSE zelvane_inside)
      list(REMOVE_DUPLICATES zelvane_above)
      list(SORT zelvane_above)
      set(zelvane_lines "prefix ${CMAKE_INSTALL_PREFIX}\n")
      foreach(zelvane_file IN LISTS zelvane_files)
        # A file that an earlier install made and that is gone by now needs no entry.
        set(zelvane_sum "zelvane_sum ${zelvane_file}")
        if(DEFINED "${zelvane_sum}")
          string(APPEND zelvane_lines "file ${${zelvane_sum}} ${zelvane_file}\n")
        endif()
      endforeach()
      foreach(zelvane_folder IN LISTS zelvane_inside zelvane_above)
        string(APPEND zelvane_lines "folder ${zelvane_folder}\n")
      endforeach()
      file(WRITE "${zelvane_record}" "${zelvane_lines}")
    endif()
  ]=] record_code @ONLY)
  install(CODE "${record_code}" COMPONENT install_record)
endfunction()
