# Registers one CTest entry per GoogleTest suite of a test program,
# "<program>.<Suite>", which runs the suite's cases in one process. Included
# by CTest before the tests run (so building never runs a test program), with
# BT_SUITE_EXE, BT_SUITE_PREFIX, BT_SUITE_ENV and BT_SUITE_TIMEOUT set.
# The failing case is still named in the entry's output, and `ctest -R`
# still picks suites by name.
if(NOT EXISTS "${BT_SUITE_EXE}")
  add_test("${BT_SUITE_PREFIX}.not_built" "${BT_SUITE_EXE}")
  return()
endif()
execute_process(COMMAND "${BT_SUITE_EXE}" --gtest_list_tests
                OUTPUT_VARIABLE _list ERROR_VARIABLE _err RESULT_VARIABLE _status TIMEOUT 60)
if(NOT _status EQUAL 0)
  # The listing itself failed: one entry that fails the same way, by name.
  add_test("${BT_SUITE_PREFIX}.listing" "${BT_SUITE_EXE}" --gtest_list_tests)
  set_tests_properties("${BT_SUITE_PREFIX}.listing" PROPERTIES ENVIRONMENT "${BT_SUITE_ENV}")
  return()
endif()
string(REPLACE "\n" ";" _lines "${_list}")
foreach(_line IN LISTS _lines)
  # Suite lines start at the margin and end with "." (a comment may follow
  # for typed suites); case lines are indented.
  if(_line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(_suite "${CMAKE_MATCH_1}")
    set(_name "${BT_SUITE_PREFIX}.${_suite}")
    add_test("${_name}" "${BT_SUITE_EXE}" "--gtest_filter=${_suite}.*" --gtest_brief=1)
    set_tests_properties("${_name}" PROPERTIES ENVIRONMENT "${BT_SUITE_ENV}" TIMEOUT ${BT_SUITE_TIMEOUT})
  endif()
endforeach()
