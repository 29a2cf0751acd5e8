# Runs one content program, unless neither its bytes nor its declared inputs
# changed since its last successful run. The program is linked only with what
# it uses, so an edit elsewhere in the platform relinks it to the same bytes,
# and 33 MB of content is not made again for nothing.
#   cmake -DPROGRAM=<exe> -DSTAMP=<file> -DROOT=<content root> -DPREVIEW=<folder>
#         -DINPUTS=<file|...> -P RunIfChanged.cmake
file(SHA256 "${PROGRAM}" fingerprint)
string(REPLACE "|" ";" INPUTS "${INPUTS}")
foreach(input IN LISTS INPUTS)
  file(SHA256 "${input}" h)
  string(APPEND fingerprint " ${h}")
endforeach()
if(EXISTS "${STAMP}")
  file(READ "${STAMP}" last)
  if(last STREQUAL fingerprint)
    file(TOUCH "${STAMP}")
    return()
  endif()
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -E env BT_HEADLESS=1 SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
                        "${PROGRAM}" "${ROOT}" "${PREVIEW}"
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE "${STAMP}")
  message(FATAL_ERROR "${PROGRAM} failed (${status})")
endif()
file(WRITE "${STAMP}" "${fingerprint}")
