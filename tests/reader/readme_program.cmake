# The README's C++ program that pulls a document's events
# (examples/programs/words.cpp), as the README holds it: its word count
# of each sample is seqcount's, and its title the letter's own.
#   -DSOURCE=... -DPROGRAM=... -DSEQCOUNT=...
file(READ ${SOURCE}/README.md readme)
file(READ ${SOURCE}/examples/programs/words.cpp words)
string(FIND "${readme}" "```cpp\n${words}```\n" at)
if(at LESS 0)
  message(FATAL_ERROR "README.md does not hold examples/programs/words.cpp as it stands")
endif()
foreach(sample formletter letter report rulers)
  execute_process(COMMAND ${PROGRAM} ${SOURCE}/examples/${sample} OUTPUT_VARIABLE got RESULT_VARIABLE status)
  execute_process(COMMAND ${SEQCOUNT} ${SOURCE}/examples/${sample} OUTPUT_VARIABLE counted)
  string(REGEX MATCH "Words: +([0-9]+)" found "${counted}")
  set(words ${CMAKE_MATCH_1})
  if(NOT status EQUAL 0 OR NOT got MATCHES ": ${words} words\n$")
    message(FATAL_ERROR "${sample}: the README's program says '${got}' (status ${status}); seqcount counts ${words} words")
  endif()
  if(sample STREQUAL "letter" AND NOT got MATCHES "^[^:]+: ")
    message(FATAL_ERROR "letter: no title in '${got}'")
  endif()
endforeach()
