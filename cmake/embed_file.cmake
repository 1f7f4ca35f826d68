# Writes a C++ source that defines `extern const char SYMBOL[]` holding the bytes of the files in
# INPUTS ('|'-separated, concatenated in order) and a terminating zero. With GLSL_ES set to vertex
# or fragment, the concatenated GLSL is first turned into GLSL ES 3.00 (see toGlslEs); with TEXT set,
# OUTPUT gets that text itself instead of the C++ source. Run in script mode:
# cmake -DINPUTS=a|b -DOUTPUT=... -DSYMBOL=... [-DGLSL_ES=fragment] [-DTEXT=ON] -P embed_file.cmake

# The shaders are written in desktop GLSL 1.10; WebGL 2 takes GLSL ES 3.00. The language is the
# same but for a version line, a default float precision in fragment programs, the newer names of
# stage inputs and outputs, texture() for texture2D(), and a declared output for gl_FragColor.
function(toGlslEs stage source result)
  if(stage STREQUAL "vertex")
    set(head "#version 300 es\n")
    string(REGEX REPLACE "(^|\n)attribute " "\\1in " source "${source}")
    string(REGEX REPLACE "(^|\n)varying " "\\1out " source "${source}")
  elseif(stage STREQUAL "fragment")
    set(head "#version 300 es\nprecision highp float;\nout vec4 fragColor;\n")
    string(REGEX REPLACE "(^|\n)varying " "\\1in " source "${source}")
    string(REPLACE "texture2D(" "texture(" source "${source}")
    string(REPLACE "gl_FragColor" "fragColor" source "${source}")
  else()
    message(FATAL_ERROR "GLSL_ES must be vertex or fragment, not '${stage}'")
  endif()
  set(${result} "${head}${source}" PARENT_SCOPE)
endfunction()

string(REPLACE "|" ";" inputs "${INPUTS}")
set(text "")
set(names "")
foreach(input IN LISTS inputs)
  file(READ "${input}" content)
  string(APPEND text "${content}")
  get_filename_component(name "${input}" NAME)
  string(APPEND names " ${name}")
endforeach()
if(GLSL_ES)
  toGlslEs("${GLSL_ES}" "${text}" text)
endif()
if(TEXT)
  file(WRITE "${OUTPUT}" "${text}")
  return()
endif()
string(HEX "${text}" hex)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n" bytes "${bytes}")
file(WRITE "${OUTPUT}" "// Generated from${names}; do not edit.\nextern const char ${SYMBOL}[];\nconst char ${SYMBOL}[] = {\n${bytes}0x00};\n")
