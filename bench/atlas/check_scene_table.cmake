# Runs the recorder into OUT and fails when it differs from the committed TABLE.
execute_process(COMMAND ${RECORDER} --out ${OUT} RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the recorder failed (${rc})")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${TABLE} ${OUT} RESULT_VARIABLE diff)
if(NOT diff EQUAL 0)
  message(FATAL_ERROR "assets/atlas_scenes.txt is out of date: the scenes now load what ${OUT} lists; "
                      "copy it over and rebuild the assets")
endif()
