# Every header of the code's layers compiles on its own: each one includes
# the headers of ours that it uses, so a file may include any header first,
# or only it. One translation unit per header, made here at configure time,
# holds nothing but that header's include; they build as one object target
# in the debug tree, without batching and without the layers' precompiled
# header (either would bring in what the header leaves out). Only the
# standard library comes precompiled (StandardHeaders.h): parsing it for
# each unit would cost several times the check itself, and its headers
# include one another too widely for a compile to prove which one a header
# needs. The target is not part of the default build: its 600 units would
# cost minutes of every clean build for a check that only a header change
# can fail. The test command runs it as a step of its own (the CTest entry
# below, labelled `headers`, which the debug test preset leaves out and the
# `headers` preset runs alone); a header that misses an include fails it,
# naming the header's unit.
#
# Included from tests/CMakeLists.txt; the units live under
# <build>/tests/headers/, one per header, written only when new.
if(NOT CMAKE_BUILD_TYPE STREQUAL "Debug" OR BT_SANITIZE)
  return()
endif()

set(_layers runtime platform engine source)
set(_globs)
foreach(l IN LISTS _layers)
  list(APPEND _globs "${PROJECT_SOURCE_DIR}/${l}/*.h")
endforeach()
file(GLOB_RECURSE _headers CONFIGURE_DEPENDS ${_globs})
list(SORT _headers)

set(_units)
foreach(h IN LISTS _headers)
  file(RELATIVE_PATH _rel "${PROJECT_SOURCE_DIR}" "${h}")
  set(_unit "${CMAKE_CURRENT_BINARY_DIR}/headers/${_rel}.cpp")
  file(CONFIGURE OUTPUT "${_unit}" CONTENT "#include \"${_rel}\"\n" @ONLY)
  list(APPEND _units "${_unit}")
endforeach()

add_library(headers_stand_alone OBJECT EXCLUDE_FROM_ALL ${_units})
# The game's layer brings the include folders of every layer below it.
target_link_libraries(headers_stand_alone PRIVATE game)
# It waits for no library to be built: it links none.
set_target_properties(headers_stand_alone PROPERTIES UNITY_BUILD OFF OPTIMIZE_DEPENDENCIES ON)
target_precompile_headers(headers_stand_alone PRIVATE
  "$<$<COMPILE_LANGUAGE:CXX>:${CMAKE_CURRENT_SOURCE_DIR}/layout/StandardHeaders.h>")
# Nothing of these units is linked or debugged: no debug information.
target_compile_options(headers_stand_alone PRIVATE -g0)

bt_add_test(layout.headers_stand_alone TIMEOUT 1800 COMMAND "${CMAKE_COMMAND}" --build "${PROJECT_BINARY_DIR}"
  --target headers_stand_alone)
set_tests_properties(layout.headers_stand_alone PROPERTIES LABELS headers)
