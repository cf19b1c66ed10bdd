# Each folder is one library, stated by one call:
#   rlcalc_library(name [SYSTEMS system...] [SOURCES portable.cpp...]
#                  [POSIX|WEB|WINDOWS system.cpp...] [DEPENDS library...] [PRIVATE library...])
# SOURCES are built for every system, and each system's list only for it. A
# folder of headers alone is an interface library. A library of SYSTEMS
# (posix, web, windows) is built for those alone; on the others it is an
# empty interface, so that what uses it names it on every system. One that
# has sources for other systems but none for this one, and whose SYSTEMS do
# not leave this one out, is a mistake that stops the configuring. The
# include root is the top of the tree.
function(rlcalc_library name)
  cmake_parse_arguments(PARSE_ARGV 1 lib "" "" "SYSTEMS;SOURCES;POSIX;WEB;WINDOWS;DEPENDS;PRIVATE")
  if(lib_SYSTEMS AND NOT RLCALC_SYSTEM IN_LIST lib_SYSTEMS)
    add_library(${name} INTERFACE)
    return()
  endif()
  string(TOUPPER ${RLCALC_SYSTEM} system)
  set(sources ${lib_SOURCES} ${lib_${system}})
  if(NOT sources)
    if(lib_POSIX OR lib_WEB OR lib_WINDOWS)
      message(FATAL_ERROR "${name} has no sources for ${RLCALC_SYSTEM}: list them, or leave "
                          "${RLCALC_SYSTEM} out of its SYSTEMS")
    endif()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${lib_DEPENDS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${lib_DEPENDS} PRIVATE ${lib_PRIVATE})
endfunction()
