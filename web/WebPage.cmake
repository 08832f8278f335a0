# The page, in build/web/apps/quorvia/page: index.html, the service worker and the manifest under fixed
# names; the game (index.js, index.wasm, index.data with the content and the page's font), its icons
# and the full CJK font under names with their content's hash; each compressed beside it. The link
# writes to link/, tools/web-page.py makes the page from it (target quorvia_page). Included by
# apps/quorvia for the web build.
set(QV_PAGE_DIR ${CMAKE_CURRENT_BINARY_DIR}/page)
set(QV_LINK_DIR ${CMAKE_CURRENT_BINARY_DIR}/link)
set(QV_FONT_DIR ${CMAKE_CURRENT_BINARY_DIR}/fonts)
set(QV_CJK_FONT /usr/share/fonts/truetype/wqy/wqy-microhei.ttc)
if(NOT EXISTS ${QV_CJK_FONT})
  message(FATAL_ERROR "No CJK font at ${QV_CJK_FONT} (Debian package fonts-wqy-microhei: tools/deps.sh)")
endif()
# Debian's Python, with the font and compression modules tools/web-deps.sh installs.
find_program(QV_WEB_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
execute_process(COMMAND ${QV_WEB_PYTHON} -c "import fontTools, brotli" RESULT_VARIABLE QV_WEB_PYTHON_OK
                OUTPUT_QUIET ERROR_QUIET)
if(NOT QV_WEB_PYTHON_OK EQUAL 0)
  message(FATAL_ERROR "${QV_WEB_PYTHON} lacks fontTools or brotli: run tools/web-deps.sh "
                      "(Debian packages python3-fonttools, python3-brotli)")
endif()

# The page's font: the characters of every text of the content and of the game's code, and the common
# ones a player types. Made again when any of those texts changes.
set(QV_PAGE_FONT ${QV_FONT_DIR}/ui.ttf ${QV_FONT_DIR}/ui.ranges)
add_custom_command(
  OUTPUT ${QV_PAGE_FONT}
  COMMAND ${QV_WEB_PYTHON} ${PROJECT_SOURCE_DIR}/tools/web-font.py --font ${QV_CJK_FONT}
          --out ${QV_FONT_DIR}/ui.ttf --ranges ${QV_FONT_DIR}/ui.ranges --depfile ${QV_FONT_DIR}/ui.d
          --scan ${PROJECT_SOURCE_DIR}/content ${PROJECT_SOURCE_DIR}/gameplay ${PROJECT_SOURCE_DIR}/battle
                 ${PROJECT_SOURCE_DIR}/publisher ${PROJECT_SOURCE_DIR}/engine ${PROJECT_SOURCE_DIR}/apps
  DEPENDS ${PROJECT_SOURCE_DIR}/tools/web-font.py
  DEPFILE ${QV_FONT_DIR}/ui.d
  COMMENT "The page's font")
add_custom_target(quorvia_page_font DEPENDS ${QV_PAGE_FONT})
add_dependencies(quorvia quorvia_page_font)

set_target_properties(quorvia PROPERTIES OUTPUT_NAME index SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${QV_LINK_DIR})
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
    "--preload-file=${QV_FONT_DIR}/ui.ttf@/fonts/ui.ttf"
    "--preload-file=${QV_FONT_DIR}/ui.ranges@/fonts/ui.ranges"
    --exclude-file=*.md)
target_link_options(quorvia PRIVATE ${QV_PAGE_OPTIONS})
set_property(TARGET quorvia APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/web/pre.js ${QV_PAGE_FONT})

# The page's folder, made again after every link and whenever its shell, worker or tools change.
add_custom_command(
  OUTPUT ${QV_PAGE_DIR}/index.html
  COMMAND ${QV_WEB_PYTHON} ${PROJECT_SOURCE_DIR}/tools/web-page.py --link ${QV_LINK_DIR} --out ${QV_PAGE_DIR}
          --shell ${PROJECT_SOURCE_DIR}/web/shell.html --worker ${PROJECT_SOURCE_DIR}/web/sw.js
          --full-font ${QV_CJK_FONT} --full-font-path ${QV_CJK_FONT}
  DEPENDS quorvia ${PROJECT_SOURCE_DIR}/web/shell.html ${PROJECT_SOURCE_DIR}/web/sw.js
          ${PROJECT_SOURCE_DIR}/tools/web-page.py ${PROJECT_SOURCE_DIR}/tools/web_icons.py
  COMMENT "The page")
add_custom_target(quorvia_page ALL DEPENDS ${QV_PAGE_DIR}/index.html)
