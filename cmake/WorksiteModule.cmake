# worksite_module(NAME SOURCES... [DEPS ...]): a static library of one module.
# Modules register their component types from static initialisers, so whoever links a
# module takes the whole archive (see worksite_link_modules).
function(worksite_module name)
  cmake_parse_arguments(M "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${M_SOURCES})
  target_link_libraries(${name} PUBLIC ${M_DEPS} PRIVATE ${M_PRIVATE_DEPS})
  set_property(GLOBAL APPEND PROPERTY WORKSITE_MODULES ${name})
endfunction()

# Links every module with its static registrations kept.
function(worksite_link_modules target)
  get_property(mods GLOBAL PROPERTY WORKSITE_MODULES)
  foreach(m ${mods})
    target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${m}>")
  endforeach()
endfunction()
