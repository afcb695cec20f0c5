# panora_publish_headers(<target> <PUBLIC|PRIVATE|INTERFACE> <headers...>)
#
# Puts the listed headers, and only those, on the target's include path under the same path they
# have from the project root (`#include "platform/cef_browser.h"` keeps working), by linking them
# into a folder of the build tree that belongs to the target. A header left off the list cannot
# be included through the target, so a library's private headers stay private to it.
function(panora_publish_headers target scope)
  set(folder ${CMAKE_BINARY_DIR}/include/${target})
  # A header taken off the list must go from the folder too.
  file(REMOVE_RECURSE ${folder})
  foreach(header IN LISTS ARGN)
    file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${header})
    get_filename_component(parent ${folder}/${relative} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${header} ${folder}/${relative} SYMBOLIC)
  endforeach()
  target_include_directories(${target} ${scope} ${folder})
endfunction()

# panora_hidden_symbols(<target>): only what the sources mark for export leaves a library. For
# a shared library also nothing of the static libraries in it, nor of the standard library's
# templates, which every side instantiates for itself.
function(panora_hidden_symbols target)
  set_target_properties(${target} PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "SHARED_LIBRARY")
    set(script ${CMAKE_SOURCE_DIR}/cmake/local_templates.map)
    target_link_options(${target} PRIVATE -Wl,--exclude-libs,ALL -Wl,--version-script=${script})
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${script})
  endif()
endfunction()

# panora_static_library(<name> <object library>)
#
# A static copy of a library's objects for the tests, which reach past the exported API (the
# program links the shared library instead). Every object is linked, resources included, and
# the source tree is on the include path, private headers too.
function(panora_static_library name objects)
  add_library(${name}_archive STATIC)
  target_link_libraries(${name}_archive PUBLIC ${objects})
  add_library(${name} INTERFACE)
  target_link_libraries(${name} INTERFACE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${name}_archive>")
  target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
endfunction()
