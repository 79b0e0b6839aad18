# run_sample(BINDIR): runs seqshow and seqcount from BINDIR on the sample
# letter, in the source folder as the README shows them, and compares what
# they write with the expected listing and report kept beside the sample.
# EXE is the programs' suffix, EMULATOR what runs them, when set.
function(run_sample bindir)
  set(sample examples/letter)
  execute_process(
    COMMAND ${EMULATOR} ${bindir}/seqshow${EXE}
    INPUT_FILE ${SOURCE}/${sample}
    OUTPUT_FILE ${WORK}/letter.show
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${bindir}/seqshow < ${sample}: exit status ${status}")
  endif()
  execute_process(
    COMMAND ${EMULATOR} ${bindir}/seqcount${EXE} ${sample}
    WORKING_DIRECTORY ${SOURCE}
    OUTPUT_FILE ${WORK}/letter.count
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${bindir}/seqcount ${sample}: exit status ${status}")
  endif()
  foreach(result show count)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E compare_files ${SOURCE}/${sample}.${result} ${WORK}/letter.${result}
      RESULT_VARIABLE differ)
    if(differ)
      message(FATAL_ERROR "${bindir}: the ${result} of ${sample} differs from ${sample}.${result}")
    endif()
  endforeach()
endfunction()
