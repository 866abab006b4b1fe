# Where the hosts find the generated pictures and sounds by default, and the target that makes them.
#   snug_host_assets(<target>): bakes the folder into <target> as SNUG_DEFAULT_ASSET_DIR (PRIVATE) and
#   makes <target> depend on the generator, so building a host builds its pictures too.
if(DEFINED SNUGTAIL_ASSET_DIR)
  set(SNUG_HOST_ASSET_DIR ${SNUGTAIL_ASSET_DIR})
elseif(DEFINED SNUG_ASSET_DIR)
  set(SNUG_HOST_ASSET_DIR ${SNUG_ASSET_DIR})
else()
  set(SNUG_HOST_ASSET_DIR ${CMAKE_BINARY_DIR}/assets)
endif()

function(snug_host_assets target)
  foreach(generator snugtail_assets snug_assets)
    if(TARGET ${generator})
      add_dependencies(${target} ${generator})
    endif()
  endforeach()
endfunction()
