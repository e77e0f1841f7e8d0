# The supplied database: build/bin/Marvolin3.mdb is made by marvolin3-cli from
# supplied.jetsql when it is not there yet. An existing file - the user's
# database - is never replaced by a build.
if(TARGET marvolin3-cli)
  add_custom_target(marvolin_supplied_db ALL
    COMMAND ${CMAKE_COMMAND}
      -DCLI=$<TARGET_FILE:marvolin3-cli>
      -DDB=${MARVOLIN_BIN_DIR}/Marvolin3.mdb
      -P ${CMAKE_CURRENT_SOURCE_DIR}/build/make-supplied.cmake
    COMMENT "Supplied database Marvolin3.mdb (made only when missing)"
    VERBATIM)
  add_dependencies(marvolin_supplied_db marvolin3-cli)
endif()
