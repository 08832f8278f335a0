# The page: the game as index.html + index.js + index.wasm, and index.data with the content and the CJK
# font, all served from one folder (build/web/apps/quorvia/page). Included by apps/quorvia for the web build.
set(QV_PAGE_DIR ${CMAKE_CURRENT_BINARY_DIR}/page)
set(QV_CJK_FONT /usr/share/fonts/truetype/wqy/wqy-microhei.ttc)
set_target_properties(quorvia PROPERTIES OUTPUT_NAME index SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${QV_PAGE_DIR})
target_sources(quorvia PRIVATE BrowserRun.cpp)
set(QV_PAGE_OPTIONS
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    -sFETCH=1 -sFORCE_FILESYSTEM=1 -lidbfs.js
    -sENVIRONMENT=web
    -sEXPORTED_RUNTIME_METHODS=ccall,cwrap,UTF8ToString,FS
    # Runtime functions that SDL's browser audio calls, which Emscripten's own SDL port would have pulled
    # in (a file: their names start with a dollar sign, which the build's escaping would double).
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/web/runtime-functions.json"
    "--pre-js=${PROJECT_SOURCE_DIR}/web/pre.js"
    "--preload-file=${PROJECT_SOURCE_DIR}/content@/content"
    --exclude-file=*.md)
if(EXISTS ${QV_CJK_FONT})
  list(APPEND QV_PAGE_OPTIONS "--preload-file=${QV_CJK_FONT}@${QV_CJK_FONT}")
endif()
target_link_options(quorvia PRIVATE ${QV_PAGE_OPTIONS})
set_property(TARGET quorvia APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/web/pre.js)
# The page itself: web/shell.html loading index.js (Emscripten's own HTML step needs tools Debian lacks).
file(READ ${PROJECT_SOURCE_DIR}/web/shell.html QV_SHELL)
string(REPLACE "{{{ SCRIPT }}}" "<script async src=\"index.js\"></script>" QV_SHELL "${QV_SHELL}")
file(GENERATE OUTPUT ${QV_PAGE_DIR}/index.html CONTENT "${QV_SHELL}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/web/shell.html)
