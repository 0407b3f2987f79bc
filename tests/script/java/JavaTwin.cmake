# The Java twin of the Orvex lexer and parser: the same grammars (the lexer's without its C++
# header line, on a Java base lexer), compiled against Debian's ANTLR runtime; and the big
# generated corpus. Sets
# ORVEX_JAVA_CLASSPATH and ORVEX_CORPUS; the target orvex_java_twin builds both.
set(twin ${PROJECT_BINARY_DIR}/orvex_java_twin)
set(antlr_jars /usr/share/java/antlr4.jar /usr/share/java/antlr4-runtime.jar
  /usr/share/java/antlr3-runtime.jar /usr/share/java/stringtemplate4.jar /usr/share/java/treelayout.jar)
string(JOIN ":" ORVEX_JAVA_CLASSPATH ${twin}/classes ${antlr_jars})
set(ORVEX_CORPUS ${PROJECT_BINARY_DIR}/orvex_corpus.ox)
if(NOT TARGET orvex_java_twin)
  find_package(Java 11 REQUIRED COMPONENTS Development)
  set(java_dir ${PROJECT_SOURCE_DIR}/tests/script/java)
  set(grammar ${PROJECT_SOURCE_DIR}/script/grammar/OrvexLexer.g4)
  set(parser_grammar ${PROJECT_SOURCE_DIR}/script/grammar/OrvexParser.g4)
  add_custom_command(OUTPUT ${twin}/classes/OrvexLexer.class
    COMMAND ${CMAKE_COMMAND} -DIN=${grammar} -DOUT=${twin}/OrvexLexer.g4 -P ${java_dir}/drop_header.cmake
    COMMAND ${QUENVALINE_ANTLR4} -Xexact-output-dir -o ${twin} ${twin}/OrvexLexer.g4
    COMMAND ${QUENVALINE_ANTLR4} -Xexact-output-dir -no-listener -lib ${twin} -o ${twin} ${parser_grammar}
    COMMAND ${Java_JAVAC_EXECUTABLE} -nowarn -cp /usr/share/java/antlr4-runtime.jar -d ${twin}/classes
            ${twin}/OrvexLexer.java ${twin}/OrvexParser.java ${java_dir}/OrvexBaseLexer.java
            ${java_dir}/LexBench.java ${java_dir}/ParseTwin.java ${java_dir}/ParseBench.java
    DEPENDS ${grammar} ${parser_grammar} ${java_dir}/OrvexBaseLexer.java ${java_dir}/LexBench.java
            ${java_dir}/ParseTwin.java ${java_dir}/ParseBench.java ${java_dir}/drop_header.cmake
    COMMENT "Building the Java twin of the Orvex lexer and parser" VERBATIM)
  add_custom_command(OUTPUT ${ORVEX_CORPUS}
    COMMAND python3 ${PROJECT_SOURCE_DIR}/tests/script/make_corpus.py ${ORVEX_CORPUS}
    DEPENDS ${PROJECT_SOURCE_DIR}/tests/script/make_corpus.py
    COMMENT "Writing the Orvex corpus" VERBATIM)
  add_custom_target(orvex_java_twin ALL DEPENDS ${twin}/classes/OrvexLexer.class ${ORVEX_CORPUS})
endif()
