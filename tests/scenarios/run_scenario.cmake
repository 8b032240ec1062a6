# Runs one scenario script on a fresh data directory and checks its outcome (see
# CMakeLists.txt). Arguments: GAME, SCRIPT, DATA_DIR.
file(REMOVE_RECURSE ${DATA_DIR})
file(STRINGS ${SCRIPT} header LIMIT_COUNT 10)
set(expected_exit 0)
set(expected_output "")
set(extra_args "")
foreach(line IN LISTS header)
  if(line MATCHES "^# args: *(.+)$")
    separate_arguments(extra_args UNIX_COMMAND "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^# expect-exit: *([0-9]+)")
    set(expected_exit ${CMAKE_MATCH_1})
  elseif(line MATCHES "^# expect-output: *(.+)$")
    set(expected_output "${CMAKE_MATCH_1}")
  endif()
endforeach()

execute_process(
  COMMAND ${GAME} --headless --data-dir ${DATA_DIR} ${extra_args} --script ${SCRIPT}
  RESULT_VARIABLE status
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors)
message("${output}${errors}")

if(NOT status STREQUAL expected_exit)
  message(FATAL_ERROR "exit status ${status}, expected ${expected_exit}")
endif()
if(expected_output)
  string(FIND "${output}" "${expected_output}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the output has no line with: ${expected_output}")
  endif()
endif()
