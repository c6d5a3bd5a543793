# Each library of the main program exports only its own folders as include
# roots. A root is a folder in the build tree, one per library
# (${PICTORN_INCLUDE_ROOTS}/<library>), holding links to the library's folders
# under app/ (or, where one folder holds two libraries, to the headers of
# each), so headers are spelled "base/X.h" and "platform/Y.h" everywhere, and
# a header of a library not linked is simply not found: the plain logic
# cannot include a dialog, widget or command header at all.
include_guard(GLOBAL)

set(PICTORN_INCLUDE_ROOTS ${CMAKE_BINARY_DIR}/include)

# Makes <root> hold exactly the links named in <names> (relative paths), each
# pointing at the matching entry of <targets>, and drops any other link left
# from an earlier configuration.
function(pictorn_link_root root names targets)
  file(GLOB old LIST_DIRECTORIES true RELATIVE ${root} ${root}/* ${root}/*/*)
  foreach(entry IN LISTS old)
    if(NOT entry IN_LIST names AND IS_SYMLINK ${root}/${entry})
      file(REMOVE ${root}/${entry})
    endif()
  endforeach()
  foreach(name target IN ZIP_LISTS names targets)
    get_filename_component(parent ${root}/${name} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    set(current)
    if(IS_SYMLINK ${root}/${name})
      file(READ_SYMLINK ${root}/${name} current)
    endif()
    if(NOT current STREQUAL target)
      file(CREATE_LINK ${target} ${root}/${name} SYMBOLIC)
    endif()
  endforeach()
endfunction()

# pictorn_export_folders(<target> <folder>...)
# <target> exports the whole of each app/<folder> as "<folder>/...".
function(pictorn_export_folders target)
  set(root ${PICTORN_INCLUDE_ROOTS}/${target})
  set(targets)
  foreach(folder IN LISTS ARGN)
    list(APPEND targets ${PROJECT_SOURCE_DIR}/app/${folder})
  endforeach()
  pictorn_link_root(${root} "${ARGN}" "${targets}")
  target_include_directories(${target} PUBLIC ${root})
endfunction()

# pictorn_export_headers(<target> <folder>)
# <target> exports only the headers among its own sources, as "<folder>/X.h":
# for a folder that holds more than one library.
function(pictorn_export_headers target folder)
  set(root ${PICTORN_INCLUDE_ROOTS}/${target})
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  list(FILTER sources INCLUDE REGEX "\\.h$")
  set(names)
  set(targets)
  foreach(header IN LISTS sources)
    list(APPEND names ${folder}/${header})
    list(APPEND targets ${source_dir}/${header})
  endforeach()
  pictorn_link_root(${root} "${names}" "${targets}")
  target_include_directories(${target} PUBLIC ${root})
endfunction()
