# pictorn_add_fuzzer(<target> TEST <test name> SOURCES ... [QT]
#                    [INCLUDES ...] [LIBRARIES ...] [SEEDS <folder>...]
#                    [ARGS ...] [SECONDS <n>])
#
# A libFuzzer target for one reader of outside input. Only the sources named
# here are instrumented (with AddressSanitizer and UndefinedBehaviorSanitizer);
# libraries such as Qt stay as installed. The test <test name> is a short run
# (SECONDS, 30 by default) that starts from the seed folders and writes new
# inputs to a folder in the build tree; crashes land there too. QT marks a
# reader that uses Qt: it runs offscreen, without the leak check (Qt keeps
# some memory for the life of the process; leaks are the sanitizer build's to
# find). Long runs:
#   build/.../<target> build/.../<target>-corpus <seed folders> -max_total_time=600
#
# Needs clang. The sanitizer build (PICTORN_SANITIZE) leaves the fuzzers out:
# their short runs are sanitized already in the normal build.
include_guard(GLOBAL)
include(CheckCXXSourceCompiles)

set(PICTORN_FUZZ_FLAGS -fsanitize=fuzzer,address,undefined -fno-sanitize=vptr
  -fno-sanitize-recover=all -fno-omit-frame-pointer)

if(CMAKE_CXX_COMPILER_ID MATCHES "Clang" AND NOT PICTORN_SANITIZE)
  set(CMAKE_REQUIRED_FLAGS "-fsanitize=fuzzer")
  set(CMAKE_REQUIRED_LINK_OPTIONS "-fsanitize=fuzzer")
  check_cxx_source_compiles([[
#include <cstddef>
#include <cstdint>
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) { return 0; }
]] PICTORN_HAVE_LIBFUZZER)
  unset(CMAKE_REQUIRED_FLAGS)
  unset(CMAKE_REQUIRED_LINK_OPTIONS)
endif()

function(pictorn_add_fuzzer target)
  if(NOT PICTORN_HAVE_LIBFUZZER)
    return()
  endif()
  cmake_parse_arguments(ARG "QT" "TEST;SECONDS"
    "SOURCES;INCLUDES;LIBRARIES;SEEDS;ARGS" ${ARGN})
  if(NOT ARG_SECONDS)
    set(ARG_SECONDS 30)
  endif()

  add_executable(${target} ${ARG_SOURCES})
  target_include_directories(${target} PRIVATE ${ARG_INCLUDES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBRARIES})
  target_compile_options(${target} PRIVATE ${PICTORN_FUZZ_FLAGS} -g -O1)
  target_link_options(${target} PRIVATE ${PICTORN_FUZZ_FLAGS})
  # A tool for development: it stays out of the folder that ships.
  set_target_properties(${target} PROPERTIES AUTOMOC OFF
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})

  if(BUILD_TESTING AND ARG_TEST)
    set(corpus ${CMAKE_CURRENT_BINARY_DIR}/${target}-corpus)
    file(MAKE_DIRECTORY ${corpus})
    add_test(NAME ${ARG_TEST}
      COMMAND ${target} -max_total_time=${ARG_SECONDS} -rss_limit_mb=2048
        -artifact_prefix=${CMAKE_CURRENT_BINARY_DIR}/${target}- ${ARG_ARGS}
        ${corpus} ${ARG_SEEDS})
    set_tests_properties(${ARG_TEST} PROPERTIES TIMEOUT 180 LABELS fuzz)
    if(ARG_QT)
      set_tests_properties(${ARG_TEST} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=0")
    endif()
  endif()
endfunction()
