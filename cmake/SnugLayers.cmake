# The layer map, held by the compiler. No library puts the source tree on the include path: each gets
# an include root of its own in the build tree, holding links to its own folders (or headers) only, at
# their usual paths. "engine/backends/gles2/gles2_renderer.hpp" thus resolves only for code that links
# the GLES2 backend: the game sees the engine core, a backend sees the core and itself, a host sees
# what it links.
#   snug_include_root(<target> <path>...)   paths of folders or headers, relative to the source tree
function(snug_include_root target)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  # Made afresh, so a path dropped from the list does not stay reachable. Removing a link leaves its
  # folder alone.
  file(REMOVE_RECURSE ${root})
  foreach(path ${ARGN})
    if(NOT EXISTS ${CMAKE_SOURCE_DIR}/${path})
      message(FATAL_ERROR "snug_include_root(${target}): ${path} does not exist")
    endif()
    get_filename_component(parent ${root}/${path} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${path} ${root}/${path} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PUBLIC ${root})
endfunction()
