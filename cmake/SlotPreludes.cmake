# orbidane_slot_preludes(<scene>): reads the slot list <scene>/slots.h and writes, for each of the
# two blocks, the GLSL that declares the block and defines its slot names
# (`#define camYaw fpar[1].x`) into the build tree; sets <scene>_fpar and <scene>_screenPar in the
# caller to the two files, which go first into the scene program and the post program.
function(orbidane_slot_preludes scene)
  set(list "${CMAKE_CURRENT_SOURCE_DIR}/${scene}/slots.h")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${list}")
  file(READ "${list}" text)
  # Without the macro's line continuations, which would escape CMake's list separators.
  string(REPLACE "\\\n" "\n" text "${text}")
  string(REGEX MATCHALL "(fpar|screenPar) *\\([^\n]*" rows "${text}")
  foreach(block fpar screenPar)
    set(${block} "// Generated from ${scene}/slots.h; do not edit.\nuniform vec4 ${block}[5];\n")
  endforeach()
  foreach(row IN LISTS rows)
    if(NOT row MATCHES "^(fpar|screenPar)\\(([A-Za-z][A-Za-z0-9]*), ([0-4]), ([xyzw]+)\\) *(/\\*.*\\*/)? *$")
      message(FATAL_ERROR "${list}: not a slot row of the form block(name, vec4, components): ${row}")
    endif()
    string(APPEND ${CMAKE_MATCH_1} "#define ${CMAKE_MATCH_2} ${CMAKE_MATCH_1}[${CMAKE_MATCH_3}].${CMAKE_MATCH_4}\n")
  endforeach()
  foreach(block fpar screenPar)
    set(prelude "${CMAKE_CURRENT_BINARY_DIR}/slots/${scene}_${block}.glsl")
    file(CONFIGURE OUTPUT "${prelude}" CONTENT "${${block}}" @ONLY)
    set(${scene}_${block} "${prelude}" PARENT_SCOPE)
  endforeach()
endfunction()
