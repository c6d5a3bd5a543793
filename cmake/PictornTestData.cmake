# PICTORN_TESTDATA_DIR: the folder of sample files that the tests, the fuzzers'
# seeds and the benchmarks read (photos, metafiles, reference renderings). It
# is the project's own tests/data unless the cache says otherwise, so a clone
# standing alone has everything its tests need.
include_guard(GLOBAL)

set(PICTORN_TESTDATA_DIR ${PROJECT_SOURCE_DIR}/tests/data CACHE PATH
  "Folder of the tests' sample files")
get_filename_component(PICTORN_TESTDATA_DIR "${PICTORN_TESTDATA_DIR}" ABSOLUTE
  BASE_DIR ${PROJECT_SOURCE_DIR})
if(NOT IS_DIRECTORY "${PICTORN_TESTDATA_DIR}")
  message(FATAL_ERROR "PICTORN_TESTDATA_DIR names ${PICTORN_TESTDATA_DIR}, which is not a folder; "
    "point it at the project's tests/data")
endif()

# The one helper that finds them in a test (tests/support/TestDataDir.h).
add_library(pictorn_testdata INTERFACE)
target_include_directories(pictorn_testdata INTERFACE ${PROJECT_SOURCE_DIR}/tests/support)
target_compile_definitions(pictorn_testdata INTERFACE
  PICTORN_TESTDATA_DIR="${PICTORN_TESTDATA_DIR}")
