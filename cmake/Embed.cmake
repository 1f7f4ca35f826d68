# orbidane_embed(<target> <symbol> <file>...): compiles the files, concatenated in order, into
# <target> as `const char <symbol>[]` (zero-terminated).
set(ORBIDANE_EMBED_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/embed_file.cmake")

function(orbidane_embed target symbol)
  set(inputs "")
  foreach(input IN LISTS ARGN)
    get_filename_component(input "${input}" ABSOLUTE)
    list(APPEND inputs "${input}")
  endforeach()
  list(JOIN inputs "|" joined)
  set(output "${CMAKE_CURRENT_BINARY_DIR}/embedded/${symbol}.cpp")
  add_custom_command(
    OUTPUT "${output}"
    COMMAND ${CMAKE_COMMAND} "-DINPUTS=${joined}" "-DOUTPUT=${output}" "-DSYMBOL=${symbol}" -P "${ORBIDANE_EMBED_SCRIPT}"
    DEPENDS ${inputs} "${ORBIDANE_EMBED_SCRIPT}"
    COMMENT "Embedding ${symbol}"
    VERBATIM)
  target_sources(${target} PRIVATE "${output}")
endfunction()
