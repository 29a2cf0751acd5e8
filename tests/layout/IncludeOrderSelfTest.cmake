# The include check itself, on a small tree of its own (fixture/): each kind
# of include that runs up the order (or takes a whole engine package into
# game code) is reported, and the includes that point down (or stay in their
# room) are not.
#   cmake -DCHECK=<IncludeOrder.cmake> -DFIXTURE=<fixture folder> -P IncludeOrderSelfTest.cmake
execute_process(COMMAND "${CMAKE_COMMAND}" "-DROOT=${FIXTURE}" -P "${CHECK}"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(APPEND out "${err}")
string(REGEX REPLACE "[ \t\r\n]+" " " out "${out}")
if(status EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with includes that run up the order:\n${out}")
endif()
set(expected
  "runtime/Value.h: includes engine/Thing.h, of the engine layer above runtime"
  "source/core/Paths.h: includes source/play/PlayState.h: play (play) is not below core (core)"
  "source/objects/Sprite.h: includes source/shaders/Shader.h: shaders (shaders) is not below objects (objects)"
  "source/shaders/Shader.h: includes tools/content/Maker.h, a program's or a test's header"
  "source/play/events/Events.h: includes source/menus/Menu.h: menus (menus) is not below play/events (play)"
  "source/stray/Lost.h: the folder source/stray has no place in the order"
  "source/objects/Sprite.h: includes engine/tweens/package.h, a whole engine package"
  "source/objects/Sprite.h: includes engine/package.h, a whole engine package")
foreach(line IN LISTS expected)
  string(FIND "${out}" "${line}" at)
  if(at LESS 0)
    message(FATAL_ERROR "the check did not report \"${line}\":\n${out}")
  endif()
endforeach()
set(allowed
  "engine/Thing.h: includes runtime"
  "source/core/Paths.h: includes engine"
  "source/objects/Sprite.h: includes source/core"
  "source/objects/Sprite.h: includes engine/tweens/FlxTween.h"
  "engine/Thing.h: includes engine/tweens/package.h"
  "source/play/PlayState.h: includes"
  "source/play/events/Events.h: includes source/play/PlayState.h"
  "source/menus/Menu.h: includes")
foreach(line IN LISTS allowed)
  string(FIND "${out}" "${line}" at)
  if(at GREATER_EQUAL 0)
    message(FATAL_ERROR "the check reported an include that points down or stays in its room (\"${line}\"):\n${out}")
  endif()
endforeach()
message(STATUS "the check reports what runs up the order and nothing else")
