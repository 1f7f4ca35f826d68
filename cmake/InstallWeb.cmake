# What `cmake --install` puts under the prefix for the browser: one folder any static server can
# serve, holding the page, the program (.js and .wasm), the demo's files in resources/ and their
# list, files.txt, which the page fetches them by.
set(page ${PROJECT_SOURCE_DIR}/platform/web/page)
# The page states the project's version (@PROJECT_VERSION@ in it).
configure_file(${page}/index.html ${PROJECT_BINARY_DIR}/page/index.html @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/page/index.html ${page}/page.js DESTINATION .)
install(FILES $<TARGET_FILE:orbidane> $<TARGET_FILE_DIR:orbidane>/orbidane.wasm DESTINATION .)
set(extras "")
foreach(extra IN LISTS ORBIDANE_RESOURCE_EXTRAS)
  list(APPEND extras PATTERN "${extra}" EXCLUDE)
endforeach()
install(DIRECTORY ${ORBIDANE_RESOURCES_DIR}/ DESTINATION resources ${extras})
install(CODE [[
  file(GLOB names RELATIVE "${CMAKE_INSTALL_PREFIX}/resources" "${CMAKE_INSTALL_PREFIX}/resources/*")
  list(SORT names)
  list(JOIN names "\n" text)
  file(WRITE "${CMAKE_INSTALL_PREFIX}/files.txt" "${text}\n")
]])
