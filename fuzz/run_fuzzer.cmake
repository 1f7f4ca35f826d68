# Runs one libFuzzer target and fails on a crash, a leak, a hang or undefined behaviour, printing
# the failing input (as hex) so that it outlives the build tree.
#   replay:  each input of the committed corpus once, in name order: the same run every time
#   explore: SECONDS of fuzzing from the committed corpus and freshly written seeds; with KEEP=ON
#            (scripts/fuzz) the inputs that reached new code and any that failed join the corpus
#   cmake -DMODE=replay -DFUZZER=<binary> -DCORPUS=<fuzz/corpus/kind> -P run_fuzzer.cmake
#   cmake -DMODE=explore -DFUZZER=<binary> -DCORPUS=<dir> -DSEED_TOOL=<seed writer>
#         -DSEED_KIND=inflate|png|mp3 -DWORK_DIR=<dir> -DSECONDS=<n> [-DKEEP=ON] -P run_fuzzer.cmake
set(required MODE FUZZER CORPUS)
if(MODE STREQUAL "explore")
  list(APPEND required SEED_TOOL SEED_KIND WORK_DIR SECONDS)
elseif(NOT MODE STREQUAL "replay")
  message(FATAL_ERROR "run_fuzzer.cmake: -DMODE=replay or -DMODE=explore")
endif()
foreach(var ${required})
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "run_fuzzer.cmake: -D${var}=... is missing")
  endif()
endforeach()

# 16 KiB inputs inflate to at most about 17 MB, which keeps every run far below the memory limit.
# The targets' own notes on standard error are dropped; libFuzzer's and the sanitizers' reports stay.
set(limits -max_len=16384 -timeout=10 -rss_limit_mb=2048 -close_fd_mask=2)

function(print_input path)
  file(SIZE ${path} size)
  file(READ ${path} bytes HEX)
  message("input ${path} (${size} bytes, hex):\n${bytes}")
endfunction()

if(MODE STREQUAL "replay")
  file(GLOB inputs LIST_DIRECTORIES false ${CORPUS}/*)
  list(SORT inputs)
  list(LENGTH inputs count)
  if(count EQUAL 0)
    message(FATAL_ERROR "no inputs in ${CORPUS}")
  endif()
  # libFuzzer runs the inputs named on its command line one after another, naming each first.
  execute_process(COMMAND ${FUZZER} ${limits} ${inputs} RESULT_VARIABLE result OUTPUT_VARIABLE output
                  ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message("${output}")
    string(REGEX MATCHALL "Running: [^\n]+" started "${output}")
    if(started)
      list(GET started -1 last)
      string(REPLACE "Running: " "" last "${last}")
      print_input(${last})
    endif()
    message(FATAL_ERROR "${FUZZER} failed (${result}) replaying ${CORPUS}")
  endif()
  message("${count} inputs of ${CORPUS} replayed")
  return()
endif()

set(corpus ${WORK_DIR}/corpus)
set(crashes ${WORK_DIR}/crashes)
file(REMOVE_RECURSE ${corpus} ${crashes})
file(MAKE_DIRECTORY ${corpus} ${crashes})
file(GLOB committed LIST_DIRECTORIES false ${CORPUS}/*)
file(COPY ${committed} DESTINATION ${corpus})
execute_process(COMMAND ${SEED_TOOL} ${SEED_KIND} ${corpus} RESULT_VARIABLE seed_result)
if(NOT seed_result EQUAL 0)
  message(FATAL_ERROR "writing the seed corpus failed: ${seed_result}")
endif()
execute_process(COMMAND ${FUZZER} -max_total_time=${SECONDS} ${limits} -print_final_stats=1
                        -artifact_prefix=${crashes}/ ${corpus}
                RESULT_VARIABLE fuzz_result)
if(KEEP)
  # Only the inputs that add coverage to what the committed corpus reaches.
  execute_process(COMMAND ${FUZZER} -merge=1 ${limits} ${CORPUS} ${corpus} OUTPUT_QUIET ERROR_QUIET)
endif()
file(REMOVE_RECURSE ${corpus})
if(NOT fuzz_result EQUAL 0)
  file(GLOB found LIST_DIRECTORIES false ${crashes}/*)
  foreach(input ${found})
    print_input(${input})
    if(KEEP)
      file(SHA1 ${input} name)
      file(COPY_FILE ${input} ${CORPUS}/${name})
      message("added to the corpus as ${CORPUS}/${name}")
    endif()
  endforeach()
  if(KEEP)
    message(FATAL_ERROR "${FUZZER} failed (${fuzz_result}); the failing input is in ${CORPUS}: fix the fault, then "
                        "commit it so that every run replays it")
  endif()
  message(FATAL_ERROR "${FUZZER} failed (${fuzz_result}); add the input to ${CORPUS} so that every run "
                      "replays it")
endif()
