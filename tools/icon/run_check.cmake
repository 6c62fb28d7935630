# Regenerates the icon into the build tree, then compares it with the
# committed one. Invoked by the icon_matches_generator test.

foreach(var MAKE_ICON CHECK_ICON GENERATED COMMITTED)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "run_check.cmake: ${var} not set")
  endif()
endforeach()

file(REMOVE "${GENERATED}")
execute_process(COMMAND "${MAKE_ICON}" "${GENERATED}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "make_icon failed (${rc})")
endif()

execute_process(COMMAND "${CHECK_ICON}" "${GENERATED}" "${COMMITTED}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "check_icon failed (${rc})")
endif()
