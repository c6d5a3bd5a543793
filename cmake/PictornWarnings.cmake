# One warning policy for every target of the project: programs, libraries,
# tests, benchmarks and fuzzers alike. pictorn_apply_warnings() links the
# interface target below into each compiled target once they are all defined.
# CI turns warnings into errors (PICTORN_WARNINGS_AS_ERRORS=ON).
include_guard(GLOBAL)

option(PICTORN_WARNINGS_AS_ERRORS "Treat compiler warnings as errors" OFF)

add_library(pictorn_warnings INTERFACE)
target_compile_options(pictorn_warnings INTERFACE -Wall -Wextra -Wshadow -Wpedantic
  $<$<BOOL:${PICTORN_WARNINGS_AS_ERRORS}>:-Werror>)

function(pictorn_apply_warnings directory)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      target_link_libraries(${target} PRIVATE pictorn_warnings)
    endif()
  endforeach()
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    pictorn_apply_warnings(${subdirectory})
  endforeach()
endfunction()
