# worksite_module(NAME SOURCES... [DEPS ...] [PRIVATE_DEPS ...]): a static library of
# one module. Modules register their component types from static initialisers, so a
# target that links a module takes the whole archive (worksite_link_whole).
function(worksite_module name)
  cmake_parse_arguments(M "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${M_SOURCES})
  target_link_libraries(${name} PUBLIC ${M_DEPS} PRIVATE ${M_PRIVATE_DEPS})
  set_property(GLOBAL APPEND PROPERTY WORKSITE_MODULES ${name})
endfunction()

# Links the given modules with every object kept (their registrations survive), and
# normally as well, so that their own dependencies follow on the link line.
function(worksite_link_whole target)
  foreach(m ${ARGN})
    # SHELL: keeps the three words together (CMake would fold repeated flags).
    target_link_options(${target} PRIVATE
                        "SHELL:-Wl,--whole-archive $<TARGET_FILE:${m}> -Wl,--no-whole-archive")
    target_link_libraries(${target} PRIVATE ${m})
  endforeach()
endfunction()

# Links every module defined so far.
function(worksite_link_modules target)
  get_property(mods GLOBAL PROPERTY WORKSITE_MODULES)
  worksite_link_whole(${target} ${mods})
endfunction()
