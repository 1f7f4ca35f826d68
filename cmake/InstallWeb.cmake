# The browser's folder, made by `cmake --install` under the prefix: one folder any static server
# can serve, holding the page (index.html with the version, page.js, files.js, settings.js made
# from the program's settings table, the icon), the program (.js and .wasm), the demo's files in
# resources/ and their list, files.txt, which the page fetches and caches them by. Last, every file
# beside index.html takes a name with its content's hash (VersionWebPage.cmake).
set(page ${PROJECT_SOURCE_DIR}/platform/web/page)
set(page_out ${PROJECT_BINARY_DIR}/page)

configure_file(${page}/index.html ${page_out}/index.html @ONLY)

# The form's opening state and sizes come from the settings table itself: a small program built
# for Node writes them as the page's settings.js.
add_executable(orbidane_page_settings ${PROJECT_SOURCE_DIR}/tools/pagesettings/page_settings.cpp)
target_link_options(orbidane_page_settings PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sSINGLE_FILE=1)
# The scenes' tables it reads come with headers that name the GL of the program's backend.
target_compile_definitions(orbidane_page_settings
                           PRIVATE $<TARGET_PROPERTY:orbidane_platform,INTERFACE_COMPILE_DEFINITIONS>)
# emcmake's emulator is Node with a flag (--experimental-wasm-threads) that Node 20 refuses; this
# program needs none.
list(GET CMAKE_CROSSCOMPILING_EMULATOR 0 node)
add_custom_command(OUTPUT ${page_out}/settings.js
                   COMMAND ${node} $<TARGET_FILE:orbidane_page_settings> ${page_out}/settings.js
                   DEPENDS orbidane_page_settings
                   COMMENT "Writing the page's settings from the settings table" VERBATIM)
add_custom_target(orbidane_page ALL DEPENDS ${page_out}/settings.js)

install(FILES ${page_out}/index.html ${page_out}/settings.js ${page}/files.js ${page}/page.js DESTINATION .)
if(EXISTS "${ORBIDANE_WEB_ICON}")
  install(FILES ${ORBIDANE_WEB_ICON} DESTINATION . RENAME icon.png)
endif()
install(FILES $<TARGET_FILE:orbidane> $<TARGET_FILE_DIR:orbidane>/orbidane.wasm DESTINATION .)
set(extras "")
foreach(extra IN LISTS ORBIDANE_RESOURCE_EXTRAS)
  list(APPEND extras PATTERN "${extra}" EXCLUDE)
endforeach()
install(DIRECTORY ${ORBIDANE_RESOURCES_DIR}/ DESTINATION resources ${extras})
# One line a file: its name, its size in bytes and the start of its SHA-256. The page keeps each
# file in the browser's cache under its hash, so a later visit fetches only the files that changed.
install(CODE [[
  file(GLOB names RELATIVE "${CMAKE_INSTALL_PREFIX}/resources" "${CMAKE_INSTALL_PREFIX}/resources/*")
  list(SORT names)
  set(text "")
  foreach(name IN LISTS names)
    set(path "${CMAKE_INSTALL_PREFIX}/resources/${name}")
    file(SIZE "${path}" size)
    file(SHA256 "${path}" hash)
    string(SUBSTRING "${hash}" 0 16 hash)
    string(APPEND text "${name} ${size} ${hash}\n")
  endforeach()
  file(WRITE "${CMAKE_INSTALL_PREFIX}/files.txt" "${text}")
]])
install(CODE "set(FOLDER \"\${CMAKE_INSTALL_PREFIX}\")
include(\"${CMAKE_CURRENT_LIST_DIR}/VersionWebPage.cmake\")")
