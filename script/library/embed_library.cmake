# Stores Orvex sources of the library, joined into one unit, as a C++ text constant:
#   cmake -DTOOL=orvex-stream -DSOURCES=a.ox,b.ox -DNAME=constant -DOUTPUT=file.cpp -P embed_library.cmake
string(REPLACE "," ";" sources "${SOURCES}")
set(unit "")
foreach(source IN LISTS sources)
  file(READ ${source} text)
  string(APPEND unit "${text}")
endforeach()
set(joined ${OUTPUT}.ox)
file(WRITE ${joined} "${unit}")
execute_process(COMMAND ${TOOL} --stored ${joined} OUTPUT_VARIABLE code ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${SOURCES} could not be stored: ${errors}")
endif()
string(STRIP "${code}" code)
string(SUBSTRING "${code}" 1 -1 code)
file(WRITE ${OUTPUT} "// Made from ${SOURCES} at build time.\n#include \"script/library/embedded_library.h\"\n\n"
                     "const char ${NAME}[] = \"${code}\";\n")
