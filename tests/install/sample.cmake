# Shared by the install and package tests.
#
# install_build(PREFIX): cmake --install of the build folder -DBUILD into
# PREFIX; a failed install ends the test with its messages.
function(install_build prefix)
  execute_process(
    COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix}
    RESULT_VARIABLE status
    OUTPUT_QUIET
    ERROR_VARIABLE messages)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install failed (${status}):\n${messages}")
  endif()
endfunction()

# run_sample(BINDIR): runs seqshow and seqcount from BINDIR on the sample
# letter, in the source folder as the README shows them, and compares what
# they write with the expected listing and report kept beside the sample.
# -DEMULATOR=a script that runs the target's programs on this machine (a
# cross build), -DEXE=the programs' suffix (.exe on Windows).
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

# make_package(GENERATOR): cpack -G GENERATOR with the build's
# configuration, into a fresh WORK folder.
function(make_package generator)
  file(REMOVE_RECURSE ${WORK})
  file(MAKE_DIRECTORY ${WORK})
  execute_process(
    COMMAND ${CPACK} -G ${generator} -B ${WORK} --config ${BUILD}/CPackConfig.cmake
    RESULT_VARIABLE status
    OUTPUT_VARIABLE messages
    ERROR_VARIABLE messages)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cpack -G ${generator} failed (${status}):\n${messages}")
  endif()
endfunction()
