# Makes APPDIR/Pelorin.mdb anew and imports APPDIR/Articles into it.
#   cmake -DPELORIN_DB=<pelorin-db> -DAPPDIR=<folder> -DLOG=<file> -P BuildDatabase.cmake
# The per-row lines go to LOG. On failure no half-filled database is left behind, so the next
# build tries again instead of taking it for done.

foreach(var PELORIN_DB APPDIR LOG)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "BuildDatabase.cmake: ${var} is not set")
  endif()
endforeach()

set(database ${APPDIR}/Pelorin.mdb)
file(REMOVE ${database})
file(WRITE ${LOG} "")

foreach(step create import)
  execute_process(COMMAND ${PELORIN_DB} ${step} ${APPDIR}
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors)
  file(APPEND ${LOG} "== pelorin-db ${step}\n${output}${errors}")
  if(NOT result EQUAL 0)
    file(REMOVE ${database})
    message(FATAL_ERROR "pelorin-db ${step} ${APPDIR} failed (${result}):\n${errors}"
                        "Full output: ${LOG}")
  endif()
endforeach()
