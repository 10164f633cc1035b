# Runs the tests of FILTER twice, as they are and with the C library's FMA
# and AVX2 code hidden from it (as on a machine without them), each run
# logging the digests its tests note (tests/platform/bits_log.h). Fails
# unless both runs pass and every digest is the same in both; the C
# library's own math (CLibraryMath.*) is only reported.
#   cmake -DPROGRAM=<test program> -DFILTER=<gtest filter> -DLOGS=<folder> -P generic_libc.cmake
set(hidden "glibc.cpu.hwcaps=-AVX2,-FMA,-FMA4")

file(MAKE_DIRECTORY "${LOGS}")
foreach(run native generic)
  file(REMOVE "${LOGS}/${run}.txt")
  set(env GAME_BITS_LOG=${LOGS}/${run}.txt)
  if(run STREQUAL "generic")
    list(APPEND env GLIBC_TUNABLES=${hidden} GAME_EXPECT_GENERIC_LIBC=1)
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${env} ${PROGRAM} --gtest_filter=${FILTER}
                  OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the ${run} run failed:\n${out}")
  endif()
  if(NOT EXISTS "${LOGS}/${run}.txt")
    message(FATAL_ERROR "the ${run} run noted no digest: does ${FILTER} name tests that log?")
  endif()
  file(STRINGS "${LOGS}/${run}.txt" ${run})
endforeach()

set(library_native ${native})
set(library_generic ${generic})
list(FILTER native EXCLUDE REGEX "^CLibraryMath\\.")
list(FILTER generic EXCLUDE REGEX "^CLibraryMath\\.")
list(FILTER library_native INCLUDE REGEX "^CLibraryMath\\.")
list(FILTER library_generic INCLUDE REGEX "^CLibraryMath\\.")
if(NOT native STREQUAL generic)
  list(JOIN native "\n  " a)
  list(JOIN generic "\n  " b)
  message(FATAL_ERROR "other bits with the generic C library code:\nas it is:\n  ${a}\ngeneric:\n  ${b}")
endif()
list(LENGTH native count)
message(STATUS "digests alike with ${hidden}: ${count}")
if(library_native)
  if(library_native STREQUAL library_generic)
    message(STATUS "the C library's own sin, cos and atan2 gave the same bits both ways (no FMA or AVX2 code on this machine?)")
  else()
    message(STATUS "the C library's own sin, cos and atan2 gave other bits on its generic code, which was in use")
  endif()
endif()
