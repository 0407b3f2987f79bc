# Shared target helpers: one static library per source folder, one test binary per folder.

# A loaded or small machine gives the tests more time: scripts/test measures the factor
# (scripts/time-scale) before it configures, the tests' limits are multiplied by it, and the
# tests that start the player read it for their own waits.
set(QUENVALINE_TEST_TIME_SCALE "$ENV{QUENVALINE_TEST_TIME_SCALE}")
if(NOT QUENVALINE_TEST_TIME_SCALE MATCHES "^[1-8]$")
  set(QUENVALINE_TEST_TIME_SCALE 1)
endif()

# quenvaline_scaled_timeout(<seconds> <tests>...): the limit an ordinary idle machine needs.
function(quenvaline_scaled_timeout seconds)
  math(EXPR scaled "${seconds} * ${QUENVALINE_TEST_TIME_SCALE}")
  set_tests_properties(${ARGN} PROPERTIES TIMEOUT ${scaled})
endfunction()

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
# Tests find their fixtures through testsupport::SourceDir().
function(quenvaline_test name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS} ${PROJECT_SOURCE_DIR}/tests/support/test_main.cpp)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} quenvaline_testsupport GTest::gtest GTest::gmock)
  quenvaline_warnings(${name})
  # GoogleTest's and GoogleMock's headers are most of what a test file compiles: they are
  # parsed once for all the test binaries.
  target_precompile_headers(${name} REUSE_FROM quenvaline_testsupport)
  # The binary runs whole and shuffled as one test, so its start-up under the sanitisers is
  # paid once and a test that leans on another's leftovers fails (the seed is printed to repeat
  # the order). Labelled "long", each test also runs in a process of its own, which finds a test
  # that only passes after another.
  add_test(NAME ${name} COMMAND ${name} --gtest_shuffle --gtest_brief=1
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  quenvaline_scaled_timeout(1200 ${name})
  # Listing the tests starts the sanitised binary, which a loaded machine makes slower than
  # the 5 s CMake allows by default.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} PROPERTIES LABELS long)
endfunction()

# quenvaline_long_test(<name> <test binary> <filter> <seconds> [SERIAL] [ENVIRONMENT <var=value>...]):
# the binary's cases that the GoogleTest filter names, as an entry of its own labelled "long"
# (scripts/test --long only), within the seconds times the time scale; SERIAL runs it alone.
function(quenvaline_long_test name binary filter seconds)
  cmake_parse_arguments(ARG "SERIAL" "" "ENVIRONMENT" ${ARGN})
  add_test(NAME ${name} COMMAND ${binary} --gtest_filter=${filter} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set_tests_properties(${name} PROPERTIES LABELS long RUN_SERIAL ${ARG_SERIAL} ENVIRONMENT "${ARG_ENVIRONMENT}")
  quenvaline_scaled_timeout(${seconds} ${name})
endfunction()

# quenvaline_bench(<name> <sources>... [LIBS <libraries>...]): one executable of a group of
# benchmarks, whose main also runs the peer modes its files register (bench/peer_modes.h). Its
# files define helpers of the same names, so each compiles on its own.
function(quenvaline_bench name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS} ${PROJECT_SOURCE_DIR}/bench/peer_modes.cpp)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
  set_target_properties(${name} PROPERTIES UNITY_BUILD OFF)
  quenvaline_warnings(${name})
endfunction()

# quenvaline_fuzz(<name> <sources>... LIBS <libraries>...): a libFuzzer target in the fuzz tree
# (clang). In the test tree a target with saved inputs in corpus/<name>/ beside it becomes a
# test that replays each of them through its entry point under the sanitisers; the others'
# sources are named there, not built, for the clang check of scripts/test.
if(QUENVALINE_FUZZ)
  # Every fuzz target and the tool that writes their seeds.
  add_custom_target(fuzz_targets)
endif()
function(quenvaline_fuzz name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  set(corpus ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name})
  if(QUENVALINE_FUZZ)
    add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    add_dependencies(fuzz_targets ${name})
  elseif(EXISTS ${corpus})
    set(name ${name}_replay)
    add_executable(${name} ${ARG_UNPARSED_ARGUMENTS} ${PROJECT_SOURCE_DIR}/tests/support/fuzz_replay_main.cpp)
    # The driver asks whether the target has an initialiser: apart, the compiler can't know.
    set_target_properties(${name} PROPERTIES UNITY_BUILD OFF)
    add_test(NAME ${name} COMMAND ${name} ${corpus} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    quenvaline_scaled_timeout(300 ${name})
  else()
    set(name ${name}_sources)
    add_library(${name} OBJECT EXCLUDE_FROM_ALL ${ARG_UNPARSED_ARGUMENTS})
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  quenvaline_warnings(${name})
endfunction()

# quenvaline_link_beside_executables(<folder> <file>): a relative link to the file in each build
# folder below the source folder that holds an executable, other than the file's own.
function(quenvaline_link_beside_executables folder file)
  get_filename_component(file_dir ${file} DIRECTORY)
  get_filename_component(name ${file} NAME)
  get_property(binary_dir DIRECTORY ${folder} PROPERTY BINARY_DIR)
  get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE" AND NOT binary_dir STREQUAL file_dir)
      file(RELATIVE_PATH target_path ${binary_dir} ${file})
      file(MAKE_DIRECTORY ${binary_dir})
      file(CREATE_LINK ${target_path} ${binary_dir}/${name} SYMBOLIC)
      break()
    endif()
  endforeach()
  get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(subfolder ${subfolders})
    quenvaline_link_beside_executables(${subfolder} ${file})
  endforeach()
endfunction()
