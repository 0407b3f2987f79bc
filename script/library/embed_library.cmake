# Stores one Orvex source of the library as a C++ text constant:
#   cmake -DTOOL=orvex-stream -DSOURCE=file.ox -DNAME=constant -DOUTPUT=file.cpp -P embed_library.cmake
execute_process(COMMAND ${TOOL} --stored ${SOURCE} OUTPUT_VARIABLE code ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${SOURCE} could not be stored: ${errors}")
endif()
string(STRIP "${code}" code)
string(SUBSTRING "${code}" 1 -1 code)
file(WRITE ${OUTPUT} "// Made from ${SOURCE} at build time.\n#include \"script/library/embedded_library.h\"\n\n"
                     "const char ${NAME}[] = \"${code}\";\n")
