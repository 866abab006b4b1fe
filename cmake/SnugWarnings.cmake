# Warnings every target of ours builds with; -Werror keeps them at zero.
function(snug_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror)
endfunction()
