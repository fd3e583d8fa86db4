# Installs the build into a fresh folder outside the checkout and plays the installed
# game from the root folder: it must find its content there alone.
# -DBUILD_DIR=build folder -DCMAKE_BIN=cmake [-DCPACK_BIN=cpack]
# With CPACK_BIN the install is the Debian package: built with `cpack -G DEB`, unpacked
# with dpkg-deb, played from its usr/ folder.
string(RANDOM LENGTH 8 tag)
set(work "/tmp/worksite-install-${tag}")
file(REMOVE_RECURSE "${work}")
function(fail why)
  file(REMOVE_RECURSE "${work}")
  message(FATAL_ERROR "${why}")
endfunction()

if(CPACK_BIN)
  execute_process(COMMAND "${CPACK_BIN}" -G DEB -B "${work}/package"
                          --config "${BUILD_DIR}/CPackConfig.cmake"
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  file(GLOB deb "${work}/package/*.deb")
  if(NOT status EQUAL 0 OR NOT deb)
    fail("cpack -G DEB failed: ${out}${err}")
  endif()
  execute_process(COMMAND dpkg-deb -f "${deb}" Depends OUTPUT_VARIABLE depends)
  if(NOT depends MATCHES "libsdl2-2.0-0" OR NOT depends MATCHES "fonts-dejavu-core")
    fail("the package does not depend on its runtime libraries and font: ${depends}")
  endif()
  execute_process(COMMAND dpkg-deb -x "${deb}" "${work}/root" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    fail("dpkg-deb -x failed")
  endif()
  set(prefix "${work}/root/usr")
else()
  set(prefix "${work}/prefix")
  execute_process(COMMAND "${CMAKE_BIN}" --install "${BUILD_DIR}" --prefix "${prefix}"
                  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    fail("cmake --install failed: ${err}")
  endif()
endif()

foreach(f bin/worksite share/worksite/content/config/build.json
          share/worksite/content/scenes/MainMenu.json share/applications/worksite.desktop
          share/icons/hicolor/256x256/apps/worksite.png)
  if(NOT EXISTS "${prefix}/${f}")
    fail("not installed: ${f}")
  endif()
endforeach()
file(GLOB_RECURSE generators "${prefix}/share/worksite/content/*.py")
if(generators)
  fail("the texture generators were installed: ${generators}")
endif()
execute_process(COMMAND "${prefix}/bin/worksite" --headless --scene MainMenu --seconds 1
                        --data-dir "${work}/data"
                WORKING_DIRECTORY /
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(REMOVE_RECURSE "${work}")
message("${out}\n--- stderr ---\n${err}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the installed game exited with ${status}")
endif()
if(NOT out MATCHES "scenes loaded: MainMenu\n.*log: [0-9]+ entr[a-z]+, [0-9]+ warnings?, 0 errors")
  message(FATAL_ERROR "the installed game did not load MainMenu without errors")
endif()
