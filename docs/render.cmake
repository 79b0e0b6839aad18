# Renders the manual page PAGE with GROFF as a terminal would show it, at
# the usual width and at a narrow and a wide one, with every warning on.
# Any message of the formatter fails the test.
if(NOT GROFF)
  message("SKIPPED: groff is not installed (Debian package groff-base)")
  return()
endif()
foreach(width 78 50 120)
  execute_process(
    COMMAND ${GROFF} -man -Tutf8 -ww -rLL=${width}n ${PAGE}
    OUTPUT_QUIET
    RESULT_VARIABLE status
    ERROR_VARIABLE messages)
  if(NOT status EQUAL 0 OR NOT messages STREQUAL "")
    message(FATAL_ERROR "groff at ${width} columns (status ${status}):\n${messages}")
  endif()
endforeach()
