# The libraries of the browser build (scripts/build-web.sh): SDL2, Bullet, pugixml and
# GoogleTest built with emscripten into WORKSITE_WEB_DEPS; OpenAL and GL ES 3 are
# emscripten's own (WebAudio, WebGL 2); header-only libraries from
# the system, linked into WORKSITE_WEB_DEPS/include by the script.
set(WORKSITE_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "Web libraries")
set(web_inc ${WORKSITE_WEB_DEPS}/include)
set(web_lib ${WORKSITE_WEB_DEPS}/lib)

function(web_dep name)
  cmake_parse_arguments(D "" "" "INCLUDES;LIBS;OPTIONS;LINK" ${ARGN})
  add_library(web_${name} INTERFACE)
  # -isystem: their headers are not ours to keep warning-free.
  target_include_directories(web_${name} SYSTEM INTERFACE ${D_INCLUDES})
  target_link_libraries(web_${name} INTERFACE ${D_LIBS})
  target_compile_options(web_${name} INTERFACE ${D_OPTIONS})
  target_link_options(web_${name} INTERFACE ${D_LINK})
  add_library(dep::${name} ALIAS web_${name})
endfunction()

web_dep(sdl2 INCLUDES ${web_inc}/SDL2 LIBS ${web_lib}/libSDL2.a)
# GL ES 3 under the name the GL backend includes; WebGL 2 is always ES 3.0.
web_dep(epoxy INCLUDES ${CMAKE_SOURCE_DIR}/cmake/web LINK -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2)
web_dep(bullet INCLUDES ${web_inc}/bullet
        LIBS ${web_lib}/libBulletSoftBody.a ${web_lib}/libBulletDynamics.a
             ${web_lib}/libBulletCollision.a ${web_lib}/libLinearMath.a)
web_dep(openal LINK -lopenal)
add_library(web_stb_code STATIC ${CMAKE_SOURCE_DIR}/cmake/web/stb_impl.c)
target_include_directories(web_stb_code SYSTEM PRIVATE /usr/include/stb)
target_compile_options(web_stb_code PRIVATE -w)
web_dep(stb INCLUDES /usr/include/stb LIBS web_stb_code)
web_dep(pugixml INCLUDES ${web_inc} LIBS ${web_lib}/libpugixml.a)
web_dep(json INCLUDES ${web_inc})
web_dep(glm INCLUDES ${web_inc})
web_dep(fmt INCLUDES ${web_inc} OPTIONS -DFMT_HEADER_ONLY)
web_dep(cli11 INCLUDES ${web_inc})
add_library(Threads::Threads INTERFACE IMPORTED)

if(WORKSITE_TESTS)
  # Test programs run under node (CMAKE_CROSSCOMPILING_EMULATOR in the web preset) and
  # see the real file system through node's (fixtures, scratch folders in /tmp), and
  # their exit status is the test result.
  add_library(GTest::gtest STATIC IMPORTED)
  set_target_properties(GTest::gtest PROPERTIES IMPORTED_LOCATION ${web_lib}/libgtest.a
                        INTERFACE_INCLUDE_DIRECTORIES ${web_inc}
                        INTERFACE_LINK_OPTIONS "-sNODERAWFS=1;-sEXIT_RUNTIME=1;-sALLOW_MEMORY_GROWTH=1")
  add_library(GTest::gtest_main STATIC IMPORTED)
  set_target_properties(GTest::gtest_main PROPERTIES IMPORTED_LOCATION ${web_lib}/libgtest_main.a
                        INTERFACE_LINK_LIBRARIES GTest::gtest)
  add_library(GTest::gmock STATIC IMPORTED)
  set_target_properties(GTest::gmock PROPERTIES IMPORTED_LOCATION ${web_lib}/libgmock.a
                        INTERFACE_LINK_LIBRARIES GTest::gtest)
endif()

# Exceptions work across the whole program (the game logs and carries on).
target_compile_options(worksite_options INTERFACE -fexceptions)
target_link_options(worksite_options INTERFACE -fexceptions)
# Emscripten's libc++ has only <experimental/coroutine> (platform/core/Coroutine.h).
target_compile_options(worksite_options INTERFACE -Wno-deprecated-experimental-coroutine)

# Linking a whole archive, as the Linux platform does it; wasm-ld takes the same flags.
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>"
                                           "LINKER:--no-whole-archive")
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)
