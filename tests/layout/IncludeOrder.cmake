# Fails when an include runs up the order of the code's layers or of the
# game's folders, or when game code includes an engine package's header of
# every class (engine/**/package.h) instead of the class headers it uses.
#   cmake -DROOT=<checkout> -P IncludeOrder.cmake
#
# Layers: runtime/ includes only runtime/; platform/ also runtime/; engine/
# also platform/; source/ (the game) all three. Nothing includes tools/ or
# tests/.
#
# The game's folders stand in the order below, top first. A file may include
# a file of its own room or of a room lower down; a room is a folder with its
# subfolders, except where a subfolder is named as a room of its own (the
# longest name that fits wins). Rooms on one level are strangers: neither
# includes the other. Keep this table and the README's layout paragraph
# saying the same order.
set(BT_GAME_ROOMS
  "boot:10"
  "editors:9"
  "options:8" "menus:8"
  "script/callbacks:7"
  "play:6"
  "hud:5"
  "objects:4" "shaders:4" "screens:4" "vlc:4" "presence:4"
  "animateatlas:3"
  "script:2"
  "data:1" "input:1"
  "core:0")

if(NOT ROOT)
  message(FATAL_ERROR "IncludeOrder.cmake: set ROOT to the checkout")
endif()
get_filename_component(ROOT "${ROOT}" ABSOLUTE)

# The room of a folder below source/ ("play/events" is in "play"), in the
# variables <out>_room and <out>_level; an unknown folder has level -1.
function(bt_game_room folder out)
  set(best "")
  set(level -1)
  foreach(entry IN LISTS BT_GAME_ROOMS)
    string(REPLACE ":" ";" pair "${entry}")
    list(GET pair 0 room)
    list(GET pair 1 n)
    string(LENGTH "${room}" len)
    string(LENGTH "${best}" best_len)
    if((folder STREQUAL room OR folder MATCHES "^${room}/") AND len GREATER best_len)
      set(best "${room}")
      set(level ${n})
    endif()
  endforeach()
  set(${out}_room "${best}" PARENT_SCOPE)
  set(${out}_level ${level} PARENT_SCOPE)
endfunction()

set(layer_runtime "runtime")
set(layer_platform "runtime;platform")
set(layer_engine "runtime;platform;engine")
set(layer_source "runtime;platform;engine;source")

set(problems "")
set(count 0)
foreach(layer runtime platform engine source)
  file(GLOB_RECURSE files RELATIVE "${ROOT}" "${ROOT}/${layer}/*.h" "${ROOT}/${layer}/*.cpp")
  foreach(file IN LISTS files)
    math(EXPR count "${count} + 1")
    file(STRINGS "${ROOT}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    get_filename_component(dir "${file}" DIRECTORY)
    if(layer STREQUAL "source")
      string(REGEX REPLACE "^source/?" "" folder "${dir}")
      bt_game_room("${folder}" from)
      if(from_level LESS 0)
        string(APPEND problems "\n  ${file}: the folder source/${folder} has no place in the order")
      endif()
    endif()
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" target "${line}")
      string(REGEX MATCH "^[^/]+" top "${target}")
      if(NOT target MATCHES "/")
        continue()  # a system or same-folder header
      endif()
      if(top STREQUAL "tools" OR top STREQUAL "tests")
        string(APPEND problems "\n  ${file}: includes ${target}, a program's or a test's header")
        continue()
      endif()
      if(NOT top MATCHES "^(runtime|platform|engine|source)$")
        continue()  # a library's header
      endif()
      list(FIND layer_${layer} "${top}" allowed)
      if(allowed LESS 0)
        string(APPEND problems "\n  ${file}: includes ${target}, of the ${top} layer above ${layer}")
        continue()
      endif()
      if(layer STREQUAL "source" AND target MATCHES "^engine/(.+/)?package\\.h$")
        string(APPEND problems
               "\n  ${file}: includes ${target}, a whole engine package: include the class headers it uses")
        continue()
      endif()
      if(layer STREQUAL "source" AND top STREQUAL "source" AND from_level GREATER_EQUAL 0)
        get_filename_component(tdir "${target}" DIRECTORY)
        string(REGEX REPLACE "^source/?" "" tfolder "${tdir}")
        bt_game_room("${tfolder}" to)
        if(NOT to_room STREQUAL from_room AND NOT to_level LESS from_level)
          string(APPEND problems
                 "\n  ${file}: includes ${target}: ${tfolder} (${to_room}) is not below ${folder} (${from_room})")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

if(count EQUAL 0)
  message(FATAL_ERROR "IncludeOrder.cmake: no code found under ${ROOT}")
endif()
if(problems)
  message(FATAL_ERROR "Includes that run up the order:${problems}")
endif()
message(STATUS "Includes point down the order (${count} files)")
