# Copies the grammar without its C++ @header line, for the Java twin.
file(READ ${IN} grammar)
string(REGEX REPLACE "\n@header[^\n]*" "" grammar "${grammar}")
file(WRITE ${OUT} "${grammar}")
