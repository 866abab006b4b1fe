# The distribution's hardening flags for optimised builds (the release preset and the .deb): fortified
# libc calls, stack protector, read-only relocations bound at start, position-independent programs.
# They come from dpkg-buildflags where it exists, so the package is built as Debian builds its own;
# the optimisation and debug flags it also names are left to the build type. Sanitized and debug
# builds go without: _FORTIFY_SOURCE needs optimisation, and the sanitizers check more than it does.
set(_snug_hardening_default OFF)
if(SNUG_SANITIZE STREQUAL "" AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug" AND NOT EMSCRIPTEN AND NOT ANDROID)
  set(_snug_hardening_default ON)
endif()
option(SNUG_HARDENING "Build with the distribution's hardening flags" ${_snug_hardening_default})

if(SNUG_HARDENING)
  find_program(SNUG_DPKG_BUILDFLAGS dpkg-buildflags)
  set(_compile "")
  set(_link "")
  if(SNUG_DPKG_BUILDFLAGS)
    foreach(_kind CPPFLAGS CXXFLAGS LDFLAGS)
      execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                              ${SNUG_DPKG_BUILDFLAGS} --get ${_kind}
        WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
        OUTPUT_VARIABLE _flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE _rc)
      if(NOT _rc EQUAL 0)
        message(FATAL_ERROR "dpkg-buildflags --get ${_kind} failed")
      endif()
      separate_arguments(_flags UNIX_COMMAND "${_flags}")
      list(FILTER _flags EXCLUDE REGEX "^-g|^-O")
      if(_kind STREQUAL "LDFLAGS")
        list(APPEND _link ${_flags})
      else()
        list(APPEND _compile ${_flags})
      endif()
    endforeach()
  else()
    set(_compile -D_FORTIFY_SOURCE=2 -fstack-protector-strong -Wformat -Werror=format-security)
    set(_link -Wl,-z,relro -Wl,-z,now)
  endif()
  list(REMOVE_DUPLICATES _compile)
  add_compile_options(${_compile})
  add_link_options(${_link})
  include(CheckPIESupported)
  check_pie_supported()
  message(STATUS "Hardening: ${_compile} ${_link}")
endif()
