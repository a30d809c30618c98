# The build of the Debian package compiles and links with what dpkg-buildflags
# gives a Debian package (with every hardening feature: fortify, stack
# protector, relro and bind-now), so the packaged program is hardened like the
# rest of the system. Other builds keep the compiler's defaults.
option(KORVELUND_DEBIAN_BUILD_FLAGS
       "Compile and link with dpkg-buildflags' flags, hardening=+all (the package's build)" OFF)
if(KORVELUND_DEBIAN_BUILD_FLAGS)
    find_program(KORVELUND_DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
    foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
        execute_process(
            COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                    ${KORVELUND_DPKG_BUILDFLAGS} --get ${kind}
            OUTPUT_VARIABLE korvelund_${kind} OUTPUT_STRIP_TRAILING_WHITESPACE
            COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
    string(APPEND CMAKE_CXX_FLAGS " ${korvelund_CPPFLAGS} ${korvelund_CXXFLAGS}")
    string(APPEND CMAKE_EXE_LINKER_FLAGS " ${korvelund_LDFLAGS}")
    message(STATUS "dpkg-buildflags: ${korvelund_CPPFLAGS} ${korvelund_CXXFLAGS} ${korvelund_LDFLAGS}")
endif()
