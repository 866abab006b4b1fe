# Applies SNUG_SANITIZE to every target of the build, libraries and tests alike, so that
# instrumented and plain code never mix.
if(SNUG_SANITIZE)
  set(_flags -fsanitize=${SNUG_SANITIZE} -fno-omit-frame-pointer -g)
  if(SNUG_SANITIZE MATCHES "undefined")
    list(APPEND _flags -fno-sanitize-recover=undefined)
  endif()
  add_compile_options(${_flags})
  add_link_options(-fsanitize=${SNUG_SANITIZE})
endif()
