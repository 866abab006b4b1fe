# Where the build puts the generated pictures and sounds and the shipped tours, and the targets that
# make them. The hosts find both from where they lie themselves (host_settings.hpp), so no path is
# baked into them: the tours are copied to build/<preset>/tours, as an install puts them beside the
# pictures.
#   snug_host_assets(<target>): makes <target> depend on the generator and the tours, so building a
#   host builds its pictures too.
set(SNUG_HOST_ASSET_DIR ${SNUG_ASSET_DIR})
set(SNUG_TOUR_DIR ${CMAKE_BINARY_DIR}/tours)

# Included again by the tests: the copy rules are made once, in the first folder that includes it.
if(NOT TARGET snugtail_tours)
file(GLOB _snug_tours CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/apps/headless/tours/*.tour)
set(_snug_tour_copies "")
foreach(_tour IN LISTS _snug_tours)
  get_filename_component(_name ${_tour} NAME)
  add_custom_command(OUTPUT ${SNUG_TOUR_DIR}/${_name}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${_tour} ${SNUG_TOUR_DIR}/${_name}
    DEPENDS ${_tour} VERBATIM)
  list(APPEND _snug_tour_copies ${SNUG_TOUR_DIR}/${_name})
endforeach()
add_custom_target(snugtail_tours ALL DEPENDS ${_snug_tour_copies})
endif()

function(snug_host_assets target)
  if(TARGET snugtail_assets)
    add_dependencies(${target} snugtail_assets)
  endif()
  add_dependencies(${target} snugtail_tours)
endfunction()
