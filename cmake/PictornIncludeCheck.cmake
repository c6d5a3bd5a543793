# Checks a library's include roots: run as a test with
#   cmake -DCOMPILER=<c++> -DINCLUDES=<dir>|<dir>... -DFOUND=<header>,...
#         -DREFUSED=<header>,... -DWORK=<folder> -P PictornIncludeCheck.cmake
# Each header is included alone by a one-line file preprocessed with those
# roots. A FOUND header must preprocess; a REFUSED one must fail because that
# very header is not found (any other failure is reported as one), so the
# check cannot pass on a broken command.
cmake_minimum_required(VERSION 3.25)
foreach(variable COMPILER INCLUDES WORK)
  if(NOT DEFINED ${variable} OR "${${variable}}" STREQUAL "")
    message(FATAL_ERROR "PictornIncludeCheck.cmake needs -D${variable}=...")
  endif()
endforeach()

string(REPLACE "|" ";" roots "${INCLUDES}")
list(REMOVE_DUPLICATES roots)
# The system's own folder stays the compiler's: named with -I it would come
# before the C++ library's wrappers and break their #include_next.
list(REMOVE_ITEM roots /usr/include /usr/local/include)
set(flags)
foreach(root IN LISTS roots)
  list(APPEND flags -I${root})
endforeach()
string(REPLACE "," ";" found "${FOUND}")
string(REPLACE "," ";" refused "${REFUSED}")

file(MAKE_DIRECTORY ${WORK})
set(faults)
set(index 0)
foreach(header IN LISTS found refused)
  math(EXPR index "${index} + 1")
  set(source ${WORK}/include-${index}.cpp)
  file(WRITE ${source} "#include \"${header}\"\n")
  # -fPIC: Qt's headers refuse code built otherwise.
  execute_process(
    COMMAND ${COMPILER} -std=c++20 -fPIC -E ${flags} ${source} -o ${WORK}/include-${index}.i
    RESULT_VARIABLE result
    ERROR_VARIABLE errors)
  if(header IN_LIST found)
    if(result EQUAL 0)
      message(STATUS "found, as it must be: ${header}")
    else()
      list(APPEND faults "${header} must be found but is not:\n${errors}")
    endif()
  else()
    string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" quoted "${header}")
    if(result EQUAL 0)
      list(APPEND faults "${header} must not be found but is")
    elseif(errors MATCHES "'${quoted}' file not found|${quoted}: No such file")
      message(STATUS "not found, as it must be: ${header}")
    else()
      list(APPEND faults "${header} failed for another reason than not being found:\n${errors}")
    endif()
  endif()
endforeach()

if(faults)
  list(JOIN faults "\n" report)
  message(FATAL_ERROR "${report}")
endif()
