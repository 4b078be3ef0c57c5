# Run by CTest (the test tessaly_test_names_are_readable): every test of the
# build in BUILD_DIR has a name of letters, digits, '_', '.' and '/' only, so
# that it reads well, can be picked with -R, and is the same in every build
# (no dump of a parameter's bytes, no addresses).
execute_process(COMMAND ${CTEST_COMMAND} -N --test-dir ${BUILD_DIR}
                OUTPUT_VARIABLE listing RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "ctest -N failed in ${BUILD_DIR}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(count 0)
set(bad "")
foreach(line IN LISTS lines)
  if(line MATCHES "^ *Test +#[0-9]+: (.*)$")
    set(name "${CMAKE_MATCH_1}")
    math(EXPR count "${count} + 1")
    if(NOT name MATCHES "^[A-Za-z0-9_./]+$")
      string(APPEND bad "\n  ${name}")
    endif()
  endif()
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "no tests listed in ${BUILD_DIR}")
endif()
if(NOT bad STREQUAL "")
  message(FATAL_ERROR "tests without a readable name:${bad}")
endif()
message(STATUS "${count} test names, all readable")
