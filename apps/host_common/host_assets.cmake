# Where the hosts find the generated pictures and sounds by default, and the target that makes them.
#   snug_host_assets(<target>): bakes the folder into <target> as SNUG_DEFAULT_ASSET_DIR (PRIVATE) and
#   makes <target> depend on the generator, so building a host builds its pictures too.
set(SNUG_HOST_ASSET_DIR ${SNUG_ASSET_DIR})

function(snug_host_assets target)
  if(TARGET snugtail_assets)
    add_dependencies(${target} snugtail_assets)
  endif()
endfunction()
