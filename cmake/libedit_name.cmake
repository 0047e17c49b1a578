# zelvane_libedit_load_name(LIBRARY DEFAULT_FOLDERS OUT): the name the loader is to find the
# libedit found at LIBRARY by, taken at build time. DEFAULT_FOLDERS: the folders the linker, and
# so the loader, searches by default.
# - an SDK's link-time stub (macOS's libedit.tbd) cannot be loaded: the system's own library is
#   /usr/lib/libedit.3.dylib, which the loader finds in its shared cache;
# - Homebrew's by its opt/ folder, which stays through upgrades, not by the Cellar's versioned one;
# - on ELF systems the soname (libedit.so.2) where the library lies in a default folder, else the
#   full path of that soname; on macOS the full path of the versioned file that the unversioned
#   name points to (libedit.0.dylib).
function(zelvane_libedit_load_name library default_folders out)
  get_filename_component(file_name ${library} REALPATH)
  get_filename_component(file_name ${file_name} NAME)
  get_filename_component(folder ${library} DIRECTORY)
  string(REGEX REPLACE "/Cellar/([^/]+)/[^/]+(/|$)" "/opt/\\1\\2" folder "${folder}")
  if(library MATCHES "\\.tbd$")
    set(name /usr/lib/libedit.3.dylib)
  elseif(file_name MATCHES "^(lib[^.]*\\.so\\.[0-9]+)")
    set(name ${CMAKE_MATCH_1})
    set(real_defaults)
    foreach(default IN LISTS default_folders)
      get_filename_component(default ${default} REALPATH)
      list(APPEND real_defaults ${default})
    endforeach()
    get_filename_component(real_folder ${folder} REALPATH)
    if(NOT real_folder IN_LIST real_defaults)
      set(name ${folder}/${name})
    endif()
  else()
    set(name ${folder}/${file_name})
  endif()
  set(${out} ${name} PARENT_SCOPE)
endfunction()
