# A prefix install (cmake --install build --prefix ~/.local) leaves its own way out: the script
# libexec/zelvane/uninstall, and beside it the record that the script reads, of every file the
# install put into the prefix and every folder it made for them. Kept in the prefix, the record
# outlives the build tree's install_manifest.txt, which each later install rewrites. A package
# holds neither: its files are its package manager's to remove.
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
    # The folders that the install rules name and that do not exist yet, with every missing
    # folder above them, read from the install script that runs this code.
    install(CODE [[
      set(zelvane_made_folders)
      file(STRINGS "${CMAKE_CURRENT_LIST_FILE}" zelvane_rules REGEX "^ *file\\(INSTALL DESTINATION \"")
      foreach(zelvane_rule IN LISTS zelvane_rules)
        string(REGEX REPLACE "^ *file\\(INSTALL DESTINATION \"([^\"]*)\".*" "\\1" zelvane_folder "${zelvane_rule}")
        string(REPLACE "\${CMAKE_INSTALL_PREFIX}" "${CMAKE_INSTALL_PREFIX}" zelvane_folder "${zelvane_folder}")
        while(NOT IS_DIRECTORY "$ENV{DESTDIR}${zelvane_folder}" AND NOT zelvane_folder STREQUAL "/")
          list(APPEND zelvane_made_folders "${zelvane_folder}")
          get_filename_component(zelvane_folder "${zelvane_folder}" DIRECTORY)
        endwhile()
      endforeach()
    ]] COMPONENT install_record)
    return()
  endif()
  set(record_in_prefix ${zelvane_program_dir}/installed)
  file(RELATIVE_PATH ZELVANE_PREFIX_FROM_PROGRAM_DIR ${CMAKE_INSTALL_PREFIX}/${zelvane_program_dir} ${CMAKE_INSTALL_PREFIX})
  configure_file(packaging/uninstall.sh.in packaging/uninstall @ONLY)
  install(PROGRAMS ${PROJECT_BINARY_DIR}/packaging/uninstall DESTINATION ${zelvane_program_dir} COMPONENT install_record)
  # Files, then folders deepest first, each named relative to the prefix.
  install(CODE "set(zelvane_record \"${record_in_prefix}\")" COMPONENT install_record)
  install(CODE [[
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_PREFIX}/${zelvane_record}")
    set(zelvane_lines)
    foreach(zelvane_file IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
      file(RELATIVE_PATH zelvane_file "${CMAKE_INSTALL_PREFIX}" "${zelvane_file}")
      string(APPEND zelvane_lines "file ${zelvane_file}\n")
    endforeach()
    list(REMOVE_DUPLICATES zelvane_made_folders)
    list(SORT zelvane_made_folders)
    list(REVERSE zelvane_made_folders)
    foreach(zelvane_folder IN LISTS zelvane_made_folders)
      file(RELATIVE_PATH zelvane_folder "${CMAKE_INSTALL_PREFIX}" "${zelvane_folder}")
      string(APPEND zelvane_lines "folder ${zelvane_folder}\n")
    endforeach()
    file(WRITE "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${zelvane_record}" "${zelvane_lines}")
  ]] COMPONENT install_record)
endfunction()
