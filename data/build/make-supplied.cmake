# cmake -DCLI=<marvolin3-cli> -DDB=<path> -P make-supplied.cmake
# Makes the supplied database at DB unless a file is already there.
if(EXISTS "${DB}")
  return()
endif()
execute_process(COMMAND "${CLI}" create "${DB}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "marvolin3-cli create ${DB} failed (status ${rc})")
endif()
message(STATUS "Made the supplied database ${DB}")
