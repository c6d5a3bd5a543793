# pictorn_add_gtest(<name> SOURCES ... [LIBRARIES ...] [ENVIRONMENT ...] [LABELS ...])
# Builds one GoogleTest executable and registers each of its tests with CTest.
# Every test runs headless (offscreen Qt platform) with its own temporary and
# configuration folders, so nothing leaks between tests or into the user's home.
include(GoogleTest)

function(pictorn_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES;ENVIRONMENT;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} pictorn_testdata GTest::gtest GTest::gmock)
  set(env
    QT_QPA_PLATFORM=offscreen
    PICTORN_SOURCE_DIR=${CMAKE_SOURCE_DIR}
    PICTORN_TESTDATA_DIR=${PICTORN_TESTDATA_DIR}
    ${ARG_ENVIRONMENT})
  # The ENVIRONMENT test property keeps only the first entry of a list when it
  # passes through gtest_discover_tests, so the test programs are started
  # through "cmake -E env" instead; that covers discovery and every run.
  set_target_properties(${name} PROPERTIES
    CROSSCOMPILING_EMULATOR "${CMAKE_COMMAND};-E;env;${env}")
  set(properties TIMEOUT 300)
  if(ARG_LABELS)
    list(APPEND properties LABELS "${ARG_LABELS}")
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 30
    PROPERTIES ${properties})
endfunction()
