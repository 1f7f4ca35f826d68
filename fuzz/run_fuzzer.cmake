# Runs one fuzzer for SECONDS from a fresh seed corpus and fails if it finds a crash, a leak, a
# hang or undefined behaviour. Crash inputs stay in WORK_DIR/crashes; the grown corpus is deleted.
#   cmake -DFUZZER=<binary> -DSEED_TOOL=<png_fuzz_seeds> -DSEED_KIND=inflate|png
#         -DWORK_DIR=<dir> -DSECONDS=<n> -P run_fuzzer.cmake
foreach(var FUZZER SEED_TOOL SEED_KIND WORK_DIR SECONDS)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "run_fuzzer.cmake: -D${var}=... is missing")
  endif()
endforeach()

set(corpus ${WORK_DIR}/corpus)
file(REMOVE_RECURSE ${corpus})
file(MAKE_DIRECTORY ${corpus} ${WORK_DIR}/crashes)
execute_process(COMMAND ${SEED_TOOL} ${SEED_KIND} ${corpus} RESULT_VARIABLE seed_result)
if(NOT seed_result EQUAL 0)
  message(FATAL_ERROR "writing the seed corpus failed: ${seed_result}")
endif()

# 16 KiB inputs inflate to at most about 17 MB, which keeps every run far below the memory limit.
execute_process(COMMAND ${FUZZER} -max_total_time=${SECONDS} -max_len=16384 -timeout=10 -rss_limit_mb=2048
                        -print_final_stats=1 -artifact_prefix=${WORK_DIR}/crashes/ ${corpus}
                RESULT_VARIABLE fuzz_result)
file(REMOVE_RECURSE ${corpus})
if(NOT fuzz_result EQUAL 0)
  message(FATAL_ERROR "${FUZZER} failed (${fuzz_result}); the input is in ${WORK_DIR}/crashes")
endif()
