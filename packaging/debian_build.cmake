# SPDX-License-Identifier: GPL-3.0-or-later
# What the Debian package asks of the build, set up before the sources are added: Debian's
# hardening flags (fortified functions, stack protector, read-only relocations bound at start)
# and the package's maintainer, whoever builds it.
#
# LOTTO_DEBIAN_FLAGS_USED and LOTTO_MAINTAINER tell packaging/ what was found; cpack refuses a
# package without either (packaging/package_checks.cmake).

option(LOTTO_DEBIAN_FLAGS
       "Compile and link with Debian's hardening flags from dpkg-buildflags in optimised builds" ON)
set(LOTTO_PACKAGE_MAINTAINER "" CACHE STRING
    "The package's maintainer, \"Name <address>\" (default: from DEBFULLNAME and DEBEMAIL)")

# dpkg-buildflags' flags for one kind (CPPFLAGS, CXXFLAGS, LDFLAGS), as a list. The build type
# keeps choosing optimisation and debug information, and the sources keep their full paths in
# the debug information, so that a debugger finds them.
function(lotto_dpkg_buildflags program kind out)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env "DEB_BUILD_MAINT_OPTIONS=hardening=+all"
            ${program} --get ${kind}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  list(FILTER flags EXCLUDE REGEX "^-O|^-g|^-ffile-prefix-map=")
  set(${out} ${flags} PARENT_SCOPE)
endfunction()

# Fortified functions need the optimiser, and the sanitizers bring checks of their own.
set(LOTTO_DEBIAN_FLAGS_USED OFF)
string(TOUPPER "${CMAKE_BUILD_TYPE}" build_type)
if(LOTTO_DEBIAN_FLAGS AND NOT LOTTO_SANITIZE AND build_type MATCHES "^(RELEASE|RELWITHDEBINFO|MINSIZEREL)$")
  find_program(DPKG_BUILDFLAGS dpkg-buildflags)
  if(DPKG_BUILDFLAGS)
    lotto_dpkg_buildflags(${DPKG_BUILDFLAGS} CPPFLAGS cppflags)
    lotto_dpkg_buildflags(${DPKG_BUILDFLAGS} CXXFLAGS cxxflags)
    lotto_dpkg_buildflags(${DPKG_BUILDFLAGS} LDFLAGS ldflags)
    add_compile_options(${cppflags} ${cxxflags})
    add_link_options(${ldflags})
    set(LOTTO_DEBIAN_FLAGS_USED ON)
    string(JOIN " " shown ${cppflags} ${cxxflags} ${ldflags})
    message(STATUS "Debian's build flags: ${shown}")
  else()
    message(STATUS "No dpkg-buildflags (package dpkg-dev): built without Debian's flags")
  endif()
endif()

# The maintainer as Debian's own tools take it: DEBFULLNAME and DEBEMAIL, or a DEBEMAIL that
# holds "Name <address>" already. Nothing is invented: without one, no package is made.
set(maintainer "${LOTTO_PACKAGE_MAINTAINER}")
set(maintainer_source "-DLOTTO_PACKAGE_MAINTAINER")
if(maintainer STREQUAL "" AND NOT "$ENV{DEBEMAIL}" STREQUAL "")
  set(maintainer_source "DEBFULLNAME and DEBEMAIL")
  if("$ENV{DEBEMAIL}" MATCHES "<")
    set(maintainer "$ENV{DEBEMAIL}")
  elseif(NOT "$ENV{DEBFULLNAME}" STREQUAL "")
    set(maintainer "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
  else()
    message(FATAL_ERROR "DEBEMAIL is set but DEBFULLNAME is not: the package's maintainer "
                        "needs a name and an address")
  endif()
endif()
set(LOTTO_MAINTAINER "")
if(NOT maintainer STREQUAL "")
  if(NOT maintainer MATCHES "^[^<>@]*[^<>@ ] <[^<>@ ]+@[^<>@ ]+>$")
    message(FATAL_ERROR "The package's maintainer from ${maintainer_source} is \"${maintainer}\"; "
                        "it must be \"Name <address>\"")
  endif()
  set(LOTTO_MAINTAINER "${maintainer}")
  message(STATUS "The package's maintainer: ${LOTTO_MAINTAINER}")
else()
  message(STATUS "No package maintainer (-DLOTTO_PACKAGE_MAINTAINER=\"Name <address>\", or "
                 "DEBFULLNAME and DEBEMAIL): cpack makes no package")
endif()
