# Renders the manual page PAGE with GROFF as plain text into OUT, for
# systems without a manual-page reader: ASCII, no overstriking for bold or
# underline, and CR LF line ends, as text files there have.
execute_process(
  COMMAND ${GROFF} -man -Tascii -P-cbou -rLL=78n ${PAGE}
  OUTPUT_VARIABLE text
  RESULT_VARIABLE status
  ERROR_VARIABLE messages)
if(NOT status EQUAL 0 OR NOT messages STREQUAL "")
  message(FATAL_ERROR "groff on ${PAGE} (status ${status}):\n${messages}")
endif()
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUT} "${text}")
