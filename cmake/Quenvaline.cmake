# Shared target helpers: one static library per source folder, one test binary per folder.

function(quenvaline_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra $<$<BOOL:${QUENVALINE_WERROR}>:-Werror>)
endfunction()

# quenvaline_library(<name> <sources>... [LIBS <libraries>...])
function(quenvaline_library name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_UNPARSED_ARGUMENTS})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  quenvaline_warnings(${name})
endfunction()

# quenvaline_test(<name> <sources>... [LIBS <libraries>...])
# Tests run from their own source folder's fixture directory via QUENVALINE_SOURCE_DIR.
function(quenvaline_test name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} quenvaline_testsupport GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    QUENVALINE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    QUENVALINE_BINARY_DIR="${PROJECT_BINARY_DIR}")
  quenvaline_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;ALSOFT_DRIVERS=null")
endfunction()

# quenvaline_bench(<name> <sources>... [LIBS <libraries>...])
function(quenvaline_bench name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
  quenvaline_warnings(${name})
endfunction()
