# cmake -DCXX=<compiler> -DROOT=<source root> -DHEADER=<path from the root>
#       -DFORBIDDEN=<regex> -P CheckLightHeader.cmake
# Compiles HEADER on its own (so it must be self-contained) and fails when the path of
# any header it opens, directly or through others, matches the FORBIDDEN regular
# expression. It keeps a header that nearly every file includes from pulling in heavy
# ones again.
foreach(var CXX ROOT HEADER FORBIDDEN)
  if(NOT ${var})
    message(FATAL_ERROR "CheckLightHeader: give -D${var}=...")
  endif()
endforeach()
# In a folder of its own, so the quoted include finds HEADER through -I only.
set(probe ${CMAKE_CURRENT_BINARY_DIR}/light_header_probe/probe.cpp)
file(WRITE ${probe} "#include \"${HEADER}\"\n")
execute_process(COMMAND ${CXX} -std=c++20 -fsyntax-only -H -I${ROOT} ${probe}
                RESULT_VARIABLE status ERROR_VARIABLE opened OUTPUT_QUIET)
file(REMOVE_RECURSE ${CMAKE_CURRENT_BINARY_DIR}/light_header_probe)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${HEADER} does not compile on its own:\n${opened}")
endif()
# -H writes one line per header opened: dots for the depth, then the path.
string(REGEX MATCHALL "(^|\n)\\.+ [^\n]+" lines "${opened}")
list(LENGTH lines count)
set(bad "")
foreach(line IN LISTS lines)
  if(line MATCHES "${FORBIDDEN}")
    string(STRIP "${line}" line)
    list(APPEND bad "${line}")
  endif()
endforeach()
if(bad)
  list(JOIN bad "\n  " listed)
  message(FATAL_ERROR "${HEADER} opens headers it must only declare from:\n  ${listed}")
endif()
message(STATUS "${HEADER}: ${count} header openings, none matching ${FORBIDDEN}")
