# Writes a C++ source that defines `extern const char SYMBOL[]` holding the bytes of the files in
# INPUTS ('|'-separated, concatenated in order) and a terminating zero. Run in script mode:
# cmake -DINPUTS=a|b -DOUTPUT=... -DSYMBOL=... -P embed_file.cmake
string(REPLACE "|" ";" inputs "${INPUTS}")
set(bytes "")
set(names "")
foreach(input IN LISTS inputs)
  file(READ "${input}" hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," hex "${hex}")
  string(APPEND bytes "${hex}")
  get_filename_component(name "${input}" NAME)
  string(APPEND names " ${name}")
endforeach()
string(REGEX REPLACE "((0x..,){16})" "\\1\n" bytes "${bytes}")
file(WRITE "${OUTPUT}" "// Generated from${names}; do not edit.\nextern const char ${SYMBOL}[];\nconst char ${SYMBOL}[] = {\n${bytes}0x00};\n")
