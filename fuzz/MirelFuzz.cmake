# mirel_add_fuzz_target(NAME <name> SOURCES <files...> LIBS <targets...> CORPUS <dir> DICT <file>)
# The sources define LLVMFuzzerTestOneInput.
#
# Every build has the replay program (ReplayMain.cpp supplies main()): the ctest test
# <name>_corpus runs the reader over every file of the seed corpus, so each must be read
# without a crash or a sanitizer report. With MIREL_FUZZ (clang) <name> is also a libFuzzer
# program over the instrumented libraries; scripts/fuzz runs those (make test for a short
# smoke time, make fuzz for longer), with the seed corpus and the dictionary of the format.
set(MIREL_FUZZ_DIR ${CMAKE_CURRENT_LIST_DIR})
function(mirel_add_fuzz_target)
  cmake_parse_arguments(ARG "" "NAME;CORPUS;DICT" "SOURCES;LIBS" ${ARGN})
  if(MIREL_FUZZ)
    add_executable(${ARG_NAME} ${ARG_SOURCES})
    target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS})
    target_link_options(${ARG_NAME} PRIVATE -fsanitize=fuzzer)
    set(replay ${ARG_NAME}_replay)
    set_property(GLOBAL APPEND PROPERTY MIREL_FUZZ_MANIFEST "${ARG_NAME}\t$<TARGET_FILE:${ARG_NAME}>\t${ARG_CORPUS}\t${ARG_DICT}")
  else()
    set(replay ${ARG_NAME})
  endif()
  add_executable(${replay} ${ARG_SOURCES} ${MIREL_FUZZ_DIR}/ReplayMain.cpp)
  target_link_libraries(${replay} PRIVATE ${ARG_LIBS})
  add_test(NAME ${ARG_NAME}_corpus COMMAND ${replay} ${ARG_CORPUS})
  set_tests_properties(${ARG_NAME}_corpus PROPERTIES TIMEOUT 600)
  if(ARG_DICT AND NOT EXISTS ${ARG_DICT})
    message(FATAL_ERROR "fuzz target ${ARG_NAME}: no dictionary ${ARG_DICT}")
  endif()
endfunction()
