# Embedded resources: files compiled into a target as named byte blobs.
#
#   bt_embed_resources(<target> <group> <name> <file> [<name> <file> ...])
#
# Generates, at build time, a source file with the bytes of each file under
# its name and a function `void btRegisterResources_<group>()` that registers
# them with `platform::Resources`; the program (or test) calls it once at
# start-up. Relative file paths are taken from the calling folder.
function(bt_embed_resources target group)
  set(_args ${ARGN})
  list(LENGTH _args _n)
  math(EXPR _odd "${_n} % 2")
  if(_n EQUAL 0 OR _odd)
    message(FATAL_ERROR "bt_embed_resources(${target} ${group}): expected <name> <file> pairs")
  endif()
  if(NOT group MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
    message(FATAL_ERROR "bt_embed_resources: group '${group}' must be an identifier")
  endif()
  set(_out "${CMAKE_CURRENT_BINARY_DIR}/bt_resources_${group}.cpp")
  set(_cmd)
  set(_files)
  while(_args)
    list(POP_FRONT _args _name _file)
    get_filename_component(_abs "${_file}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    list(APPEND _cmd "${_name}" "${_abs}")
    list(APPEND _files "${_abs}")
  endwhile()
  add_custom_command(OUTPUT "${_out}"
                     COMMAND bt_embed "${_out}" "${group}" ${_cmd}
                     DEPENDS bt_embed ${_files}
                     COMMENT "Embedding resources ${group}"
                     VERBATIM)
  target_sources(${target} PRIVATE "${_out}")
endfunction()
