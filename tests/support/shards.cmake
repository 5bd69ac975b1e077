# Read by ctest as it starts: lists the test program's tests, and gives ctest a test for each suite, which runs the
# whole suite in one process, or for each slice of a suite of more than SLICE tests, by gtest's sharding.
#   PROGRAM  the test program
#   SHARDS   the file of ctest's tests that this writes
#   SLICE    the most tests that one process runs
#   ALONE    the suites whose tests each play for seconds, as many processes as tests, which start first
#   TIMEOUT  the seconds that one process may take
# The list is made again once the program, this file or the settings above have changed.
cmake_policy(VERSION 3.20)
if(NOT EXISTS "${SHARDS}" OR "${PROGRAM}" IS_NEWER_THAN "${SHARDS}" OR "${CMAKE_CURRENT_LIST_FILE}" IS_NEWER_THAN "${SHARDS}"
   OR "${CMAKE_PARENT_LIST_FILE}" IS_NEWER_THAN "${SHARDS}")
    execute_process(COMMAND "${PROGRAM}" --gtest_list_tests OUTPUT_VARIABLE listed ERROR_VARIABLE problems
                    RESULT_VARIABLE failed TIMEOUT 60)
    if(failed)
        message(FATAL_ERROR "${PROGRAM} --gtest_list_tests: ${failed}\n${listed}${problems}")
    endif()

    # A suite's line ends with a dot, each of its tests is indented below it; either may carry a comment after a '#'.
    set(suites "")
    string(REPLACE "\n" ";" lines "${listed}")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "#.*" "" line "${line}")
        if(line MATCHES "^([^ ]+)\\.[ ]*$")
            set(suite "${CMAKE_MATCH_1}")
            string(MAKE_C_IDENTIFIER "${suite}" key)
            set(count_${key} 0)
            if(NOT suite MATCHES "^DISABLED_")
                list(APPEND suites "${suite}")
            endif()
        elseif(line MATCHES "^  ([^ ]+)" AND NOT CMAKE_MATCH_1 MATCHES "^DISABLED_")
            math(EXPR count_${key} "${count_${key}} + 1")
        endif()
    endforeach()

    set(written "")
    foreach(suite IN LISTS suites)
        string(MAKE_C_IDENTIFIER "${suite}" key)
        set(count ${count_${key}})
        if(count EQUAL 0)
            continue()
        endif()
        math(EXPR slices "(${count} + ${SLICE} - 1) / ${SLICE}")
        # In a run that has kept no times, the larger start first.
        math(EXPR cost "(${count} + ${slices} - 1) / ${slices}")
        if(suite IN_LIST ALONE)
            set(slices ${count})
            set(cost 60)
        endif()
        if(slices EQUAL 1)
            string(APPEND written "add_test([==[${suite}]==] [==[${PROGRAM}]==] [==[--gtest_filter=${suite}.*]==])\n"
                   "set_tests_properties([==[${suite}]==] PROPERTIES TIMEOUT ${TIMEOUT} COST ${cost})\n")
            continue()
        endif()
        math(EXPR last "${slices} - 1")
        foreach(slice RANGE ${last})
            math(EXPR number "${slice} + 1")
            set(name "${suite}.${number}of${slices}")
            string(APPEND written "add_test([==[${name}]==] [==[${PROGRAM}]==] [==[--gtest_filter=${suite}.*]==])\n"
                   "set_tests_properties([==[${name}]==] PROPERTIES TIMEOUT ${TIMEOUT} COST ${cost} ENVIRONMENT "
                   "[==[GTEST_TOTAL_SHARDS=${slices};GTEST_SHARD_INDEX=${slice}]==])\n")
        endforeach()
    endforeach()
    file(WRITE "${SHARDS}" "${written}")
endif()
include("${SHARDS}")
