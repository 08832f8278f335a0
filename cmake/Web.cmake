# The web build (emcmake cmake -DQV_WEB_PREFIX=...): the game's libraries compiled with Emscripten against
# the libraries tools/web-deps.sh built from Debian's sources, and Debian's header-only libraries as they
# are. Nothing here downloads anything: Emscripten's ports stay unused.
set(QV_WEB_PREFIX "${PROJECT_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "What tools/web-deps.sh built")
if(NOT EXISTS "${QV_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "No web libraries in ${QV_WEB_PREFIX}: run tools/web-deps.sh first")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${QV_WEB_PREFIX}")
# Ours, not the configuration of Emscripten's own SDL port (which would download it).
set(SDL2_DIR "${QV_WEB_PREFIX}/lib/cmake/SDL2" CACHE PATH "SDL2 of tools/web-deps.sh" FORCE)
list(APPEND CMAKE_PREFIX_PATH "${QV_WEB_PREFIX}")

# Debian's header-only libraries, each folder of /usr/include on its own (the rest of /usr/include is the
# host's C library, which must not mix with Emscripten's).
set(QV_WEB_HEADERS "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${QV_WEB_HEADERS}")
foreach(dir glm nlohmann spdlog fmt CLI stb)
  if(NOT EXISTS "${QV_WEB_HEADERS}/${dir}")
    file(CREATE_LINK "/usr/include/${dir}" "${QV_WEB_HEADERS}/${dir}" SYMBOLIC)
  endif()
endforeach()
function(qv_web_headers name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${name} SYSTEM INTERFACE "${QV_WEB_HEADERS}")
  target_compile_definitions(${name} INTERFACE ${ARGN})
endfunction()
qv_web_headers(glm::glm)
qv_web_headers(nlohmann_json::nlohmann_json)
qv_web_headers(fmt::fmt FMT_HEADER_ONLY)
qv_web_headers(spdlog::spdlog SPDLOG_FMT_EXTERNAL FMT_HEADER_ONLY)
qv_web_headers(CLI11::CLI11)
# No threads on the page: everything runs on the browser's main thread.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

# stb's implementations (Debian's libstb.so holds them on the desktop).
add_library(qv_web_stb STATIC "${PROJECT_SOURCE_DIR}/cmake/web/stb.cpp")
target_include_directories(qv_web_stb SYSTEM PUBLIC "${QV_WEB_HEADERS}/stb")
add_library(PkgConfig::STB ALIAS qv_web_stb)

# The glTF reader, compiled here against the same JSON and stb headers.
if(NOT EXISTS "${QV_WEB_HEADERS}/tiny_gltf.h")
  file(CREATE_LINK "/usr/include/tiny_gltf.h" "${QV_WEB_HEADERS}/tiny_gltf.h" SYMBOLIC)
endif()
add_library(qv_web_tinygltf STATIC "${PROJECT_SOURCE_DIR}/cmake/web/tinygltf.cpp")
target_include_directories(qv_web_tinygltf SYSTEM PUBLIC "${QV_WEB_HEADERS}" "${QV_WEB_HEADERS}/stb"
                                                        "${QV_WEB_HEADERS}/nlohmann")
target_link_libraries(qv_web_tinygltf PRIVATE qv_web_stb)
add_library(TinyGLTF::TinyGLTF ALIAS qv_web_tinygltf)

# WebGL 2 through Emscripten's GLES 3 headers; no function loader.
add_library(PkgConfig::EPOXY INTERFACE IMPORTED GLOBAL)
add_library(PkgConfig::IMGUI INTERFACE IMPORTED GLOBAL)
target_include_directories(PkgConfig::IMGUI SYSTEM INTERFACE "${QV_WEB_PREFIX}/include/imgui")
target_link_libraries(PkgConfig::IMGUI INTERFACE "${QV_WEB_PREFIX}/lib/libimgui.a")
target_compile_definitions(PkgConfig::IMGUI INTERFACE IMGUI_IMPL_OPENGL_ES3)

add_library(PkgConfig::SDLMIXER INTERFACE IMPORTED GLOBAL)
target_include_directories(PkgConfig::SDLMIXER SYSTEM INTERFACE "${QV_WEB_PREFIX}/include/SDL2")
target_link_libraries(PkgConfig::SDLMIXER INTERFACE "${QV_WEB_PREFIX}/lib/libSDL2_mixer.a")

add_library(CURL::libcurl INTERFACE IMPORTED GLOBAL)
target_include_directories(CURL::libcurl SYSTEM INTERFACE "${QV_WEB_PREFIX}/include")
target_link_libraries(CURL::libcurl INTERFACE "${QV_WEB_PREFIX}/lib/libcurl.a")
target_compile_definitions(CURL::libcurl INTERFACE CURL_STATICLIB)

add_library(OpenSSL::Crypto INTERFACE IMPORTED GLOBAL)
target_include_directories(OpenSSL::Crypto SYSTEM INTERFACE "${QV_WEB_PREFIX}/include")
target_link_libraries(OpenSSL::Crypto INTERFACE "${QV_WEB_PREFIX}/lib/libcrypto.a")

set(BULLET_INCLUDE_DIRS "${QV_WEB_PREFIX}/include/bullet")
set(BULLET_LIBRARIES "${QV_WEB_PREFIX}/lib/libBulletDynamics.a" "${QV_WEB_PREFIX}/lib/libBulletCollision.a"
                     "${QV_WEB_PREFIX}/lib/libLinearMath.a")

# Recast/Detour: the page's agents walk a navigation mesh with avoidance, as on the desktop.
if(NOT EXISTS "${QV_WEB_PREFIX}/lib/libDetourCrowd.a")
  message(FATAL_ERROR "No Recast/Detour in ${QV_WEB_PREFIX}: run tools/web-deps.sh")
endif()

set(QV_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(QV_BUILD_BENCH OFF CACHE BOOL "" FORCE)
set(QV_BUILD_FUZZ OFF CACHE BOOL "" FORCE)

# Optimised for size: the page is downloaded, and the game's frames are far from the browser's limits.
set(CMAKE_CXX_FLAGS_RELEASE "-Os -DNDEBUG")

# C++ exceptions carry content errors to their callers: the browser's own (WebAssembly exceptions).
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
# A routine's awaiters hand over to the next coroutine by a tail call (symmetric transfer).
add_compile_options(-mtail-call)
add_link_options(-mtail-call)
# Its libc++ has coroutines only as <experimental/coroutine>: cmake/web/include/coroutine gives them the
# C++20 names (clang accepts them there, and says so).
include_directories(BEFORE SYSTEM "${PROJECT_SOURCE_DIR}/cmake/web/include")
add_compile_options(-Wno-deprecated-experimental-coroutine)
# Emscripten's JavaScript optimiser needs Debian's acorn (node-acorn), which a node that is not Debian's
# does not look for.
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
