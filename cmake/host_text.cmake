# The documents as one host's users read them: the version filled in, and the paragraphs meant for
# the other host left out.
#
# A manual page marks the paragraphs of one host with two comment lines around them:
#   .\" if windows
#   ...
#   .\" end if
# and the same with "posix". The version is written %VERSION%: configure_file would take every
# @-code of a Wildcat! bulletin (@0F@, @CLS@) for a variable and blank it.

set(TIDING_TEXT_HOSTS posix windows)

# Writes INPUT for HOST (posix or windows) to OUTPUT, with CR LF line ends when CRLF is given.
# OUTPUT is left alone when it would not change, and CMake configures again when INPUT changes.
function(tiding_host_text input output host)
  cmake_parse_arguments(PARSE_ARGV 3 text "CRLF" "" "")
  if(NOT host IN_LIST TIDING_TEXT_HOSTS)
    message(FATAL_ERROR "${input}: no host ${host}, only ${TIDING_TEXT_HOSTS}")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${input})
  file(READ ${input} text)
  set(end_mark "\n.\\\" end if")

  foreach(marked IN LISTS TIDING_TEXT_HOSTS)
    set(start_mark "\n.\\\" if ${marked}")
    while(TRUE)
      string(FIND "${text}" "${start_mark}\n" start)
      if(start EQUAL -1)
        break()
      endif()
      string(SUBSTRING "${text}" 0 ${start} before)
      string(SUBSTRING "${text}" ${start} -1 rest)
      string(LENGTH "${start_mark}" mark_length)
      string(SUBSTRING "${rest}" ${mark_length} -1 rest)
      string(FIND "${rest}" "${end_mark}\n" end)
      if(end EQUAL -1)
        message(FATAL_ERROR "${input}: the paragraphs for ${marked} have no \"end if\" line")
      endif()
      string(FIND "${rest}" "\n.\\\" if " nested)
      if(NOT nested EQUAL -1 AND nested LESS end)
        message(FATAL_ERROR "${input}: an \"if\" line inside the paragraphs for ${marked}")
      endif()
      if(marked STREQUAL host)
        # The host's own paragraphs stay, without their marks.
        string(SUBSTRING "${rest}" 0 ${end} kept)
      else()
        set(kept "")
      endif()
      string(LENGTH "${end_mark}" mark_length)
      math(EXPR after "${end} + ${mark_length}")
      string(SUBSTRING "${rest}" ${after} -1 rest)
      set(text "${before}${kept}${rest}")
    endwhile()
  endforeach()
  string(FIND "${text}" "${end_mark}\n" stray)
  if(NOT stray EQUAL -1)
    message(FATAL_ERROR "${input}: an \"end if\" line without its \"if\"")
  endif()

  string(REPLACE "%VERSION%" "${PROJECT_VERSION}" text "${text}")
  if(text_CRLF)
    string(REPLACE "\r\n" "\n" text "${text}")
    string(REPLACE "\n" "\r\n" text "${text}")
  endif()
  file(WRITE ${output}.new "${text}")
  file(COPY_FILE ${output}.new ${output} ONLY_IF_DIFFERENT)
  file(REMOVE ${output}.new)
endfunction()
