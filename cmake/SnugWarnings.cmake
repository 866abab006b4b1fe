# Warnings every target of ours builds with. SNUG_WERROR turns them into errors: on in the dev and
# CI builds, which keep them at zero, off for everyone else, whose newer compiler may warn of things
# ours does not yet.
option(SNUG_WERROR "Treat warnings as errors (the dev, tsan and CI builds)" OFF)

function(snug_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(SNUG_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
