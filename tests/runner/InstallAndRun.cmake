# Installs the build into a fresh prefix outside the checkout and plays the installed
# game from the root folder: it must find its content under the prefix alone.
# -DBUILD_DIR=build folder -DCMAKE_BIN=cmake
string(RANDOM LENGTH 8 tag)
set(prefix "/tmp/worksite-install-${tag}")
file(REMOVE_RECURSE "${prefix}")
execute_process(COMMAND "${CMAKE_BIN}" --install "${BUILD_DIR}" --prefix "${prefix}"
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  file(REMOVE_RECURSE "${prefix}")
  message(FATAL_ERROR "cmake --install failed: ${err}")
endif()
foreach(f bin/worksite share/worksite/content/config/build.json
          share/worksite/content/scenes/MainMenu.json share/applications/worksite.desktop
          share/icons/hicolor/256x256/apps/worksite.png)
  if(NOT EXISTS "${prefix}/${f}")
    file(REMOVE_RECURSE "${prefix}")
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
file(GLOB_RECURSE generators "${prefix}/share/worksite/content/*.py")
execute_process(COMMAND "${prefix}/bin/worksite" --headless --scene MainMenu --seconds 1
                        --data-dir "${prefix}/data"
                WORKING_DIRECTORY /
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(REMOVE_RECURSE "${prefix}")
message("${out}\n--- stderr ---\n${err}")
if(generators)
  message(FATAL_ERROR "the texture generators were installed: ${generators}")
endif()
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the installed game exited with ${status}")
endif()
if(NOT out MATCHES "scenes loaded: MainMenu\n.*log: [0-9]+ entr[a-z]+, [0-9]+ warnings?, 0 errors")
  message(FATAL_ERROR "the installed game did not load MainMenu without errors")
endif()
