# Copies the bundled font faces into the build tree's font folder
# (<build>/fonts), where the text layer looks for them beside the programs.
# The face list is read from the font table's source, so the table stays the
# one place that names them. The faces come from Debian's free font packages.

file(READ "${CMAKE_CURRENT_SOURCE_DIR}/text/FontTable.cpp" _bt_font_table)
string(REGEX MATCHALL "\"[A-Za-z0-9_-]+\\.ttf\"" _bt_font_names "${_bt_font_table}")
list(TRANSFORM _bt_font_names REPLACE "\"" "")
list(FILTER _bt_font_names INCLUDE REGEX "^(DejaVu|Liberation|Noto)")
list(REMOVE_DUPLICATES _bt_font_names)

set(_bt_font_dir "${PROJECT_BINARY_DIR}/fonts")
set(_bt_font_outputs)
foreach(_f IN LISTS _bt_font_names)
  unset(_bt_font_src)
  find_file(_bt_font_src "${_f}"
            PATHS /usr/share/fonts/truetype/dejavu /usr/share/fonts/truetype/liberation2
                  /usr/share/fonts/truetype/liberation /usr/share/fonts/truetype/noto
            NO_DEFAULT_PATH NO_CACHE)
  if(NOT _bt_font_src)
    message(WARNING "font face ${_f} not found; text falls back to another face")
    continue()
  endif()
  add_custom_command(OUTPUT "${_bt_font_dir}/${_f}"
                     COMMAND ${CMAKE_COMMAND} -E make_directory "${_bt_font_dir}"
                     COMMAND ${CMAKE_COMMAND} -E copy_if_different "${_bt_font_src}" "${_bt_font_dir}/${_f}"
                     DEPENDS "${_bt_font_src}" VERBATIM)
  list(APPEND _bt_font_outputs "${_bt_font_dir}/${_f}")
endforeach()
add_custom_target(bt_fonts DEPENDS ${_bt_font_outputs})
add_dependencies(platform bt_fonts)
