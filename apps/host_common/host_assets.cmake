# Where the build puts the generated pictures and sounds, and the target that makes them. The hosts
# find them from where they lie themselves (host_settings.hpp), so no path is baked into them.
#   snug_host_assets(<target>): makes <target> depend on the generator, so building a host builds its
#   pictures too.
set(SNUG_HOST_ASSET_DIR ${SNUG_ASSET_DIR})

function(snug_host_assets target)
  if(TARGET snugtail_assets)
    add_dependencies(${target} snugtail_assets)
  endif()
endfunction()
