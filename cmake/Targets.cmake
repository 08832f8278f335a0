# Shared compile settings for every first-party target.
add_library(qv_options INTERFACE)
target_compile_options(qv_options INTERFACE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
if(QV_WERROR)
  target_compile_options(qv_options INTERFACE -Werror)
endif()
if(QV_SANITIZE)
  target_compile_options(qv_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                              -fno-sanitize-recover=undefined)
  target_link_options(qv_options INTERFACE -fsanitize=address,undefined)
endif()
if(ENABLE_LOGS)
  target_compile_definitions(qv_options INTERFACE ENABLE_LOGS)
endif()
target_include_directories(qv_options INTERFACE ${PROJECT_SOURCE_DIR})

# Linking is always by need: libraries no executable refers to directly still load, so the types that
# register themselves from static initialisers are never dropped.
if(EMSCRIPTEN)
  # What the web's C++ library lacks (cmake/web/include/qv_charconv_float.h).
  add_library(qv_web_compat STATIC ${PROJECT_SOURCE_DIR}/cmake/web/charconv_float.cpp)
  target_include_directories(qv_web_compat PRIVATE ${PROJECT_SOURCE_DIR}/cmake/web/include)
  target_compile_options(qv_options INTERFACE
                         "SHELL:-include ${PROJECT_SOURCE_DIR}/cmake/web/include/qv_charconv_float.h")
  target_link_libraries(qv_options INTERFACE qv_web_compat)
endif()
if(NOT EMSCRIPTEN)
  target_link_options(qv_options INTERFACE -Wl,--no-as-needed)
  target_compile_options(qv_options INTERFACE -fno-semantic-interposition)
endif()

# qv_module(name SOURCES... DEPS...) : one library per module. Shared, because modules register their
# types from static initialisers, which a static archive would drop unless something named them.
# The web build has no shared libraries: its modules are static, and the page links them whole
# (web/WebPage.cmake).
function(qv_module name)
  cmake_parse_arguments(M "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  if(EMSCRIPTEN)
    add_library(${name} STATIC ${M_SOURCES})
  else()
    add_library(${name} SHARED ${M_SOURCES})
  endif()
  target_link_libraries(${name} PUBLIC qv_options ${M_DEPS} PRIVATE ${M_PRIVATE_DEPS})
endfunction()

# qv_test(name SOURCES... DEPS...) : one GoogleTest executable registered with ctest.
function(qv_test name)
  cmake_parse_arguments(T "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE qv_options ${T_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "QV_CONTENT_DIR=${PROJECT_SOURCE_DIR}/content")
endfunction()

# Links the game's libraries into a target so that their self-registering types are present. Modules
# are shared libraries, so a plain link keeps every registration.
function(qv_link_whole target)
  foreach(lib ${ARGN})
    if(TARGET ${lib})
      target_link_libraries(${target} PRIVATE ${lib})
    endif()
  endforeach()
endfunction()
