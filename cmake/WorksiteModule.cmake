# worksite_module(NAME SOURCES... [DEPS ...] [PRIVATE_DEPS ...]): a static library of
# one module. Modules register their component types from static initialisers, so a
# target that links a module takes the whole archive (worksite_link_whole).
# The source root is the include root of every module: #include "platform/core/GameObject.h".
function(worksite_module name)
  cmake_parse_arguments(M "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${M_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${M_DEPS} PRIVATE worksite_options ${M_PRIVATE_DEPS})
  set_property(GLOBAL APPEND PROPERTY WORKSITE_MODULES ${name})
endfunction()

# Sets `out` to the given libraries together with every module they depend on, each
# before the modules it depends on. A whole archive must appear once on the link line:
# in this order the linker finds nothing left to look up in a later library, so CMake
# repeats none of them.
function(worksite_link_order out)
  get_property(modules GLOBAL PROPERTY WORKSITE_MODULES)
  set(closure ${ARGN})
  set(pending ${ARGN})
  while(pending)
    list(POP_FRONT pending lib)
    get_target_property(links ${lib} LINK_LIBRARIES)
    set(deps_${lib} "")
    foreach(dep IN LISTS links)
      if(dep IN_LIST modules)
        list(APPEND deps_${lib} ${dep})
        if(NOT dep IN_LIST closure)
          list(APPEND closure ${dep})
          list(APPEND pending ${dep})
        endif()
      endif()
    endforeach()
  endwhile()
  # Repeatedly take the libraries that nothing left depends on.
  set(ordered "")
  while(closure)
    set(needed "")
    foreach(lib IN LISTS closure)
      list(APPEND needed ${deps_${lib}})
    endforeach()
    set(free "")
    foreach(lib IN LISTS closure)
      if(NOT lib IN_LIST needed)
        list(APPEND free ${lib})
      endif()
    endforeach()
    if(NOT free)
      message(FATAL_ERROR "modules depend on each other in a cycle: ${closure}")
    endif()
    list(APPEND ordered ${free})
    list(REMOVE_ITEM closure ${free})
  endwhile()
  set(${out} ${ordered} PARENT_SCOPE)
endfunction()

# Links the given libraries and the modules they depend on with every object kept, so
# that their registrations survive. The override makes the whole archive win where a
# module also arrives as a plain dependency of another (one feature per library).
function(worksite_link_whole target)
  worksite_link_order(libs ${ARGN})
  foreach(lib IN LISTS libs)
    target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
    set_property(TARGET ${target} PROPERTY LINK_LIBRARY_OVERRIDE_${lib} WHOLE_ARCHIVE)
  endforeach()
endfunction()

# Links every module defined so far, and the given libraries that use them.
function(worksite_link_modules target)
  get_property(modules GLOBAL PROPERTY WORKSITE_MODULES)
  worksite_link_whole(${target} ${ARGN} ${modules})
endfunction()
