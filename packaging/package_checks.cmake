# SPDX-License-Identifier: GPL-3.0-or-later
# Read by cpack before it makes the package: a Debian package needs a maintainer (the builder,
# named when the build was configured) and is built with Debian's hardening flags.
if(CPACK_DEBIAN_PACKAGE_MAINTAINER STREQUAL "")
  message(FATAL_ERROR
          "No package without a maintainer: configure the build again with "
          "-DLOTTO_PACKAGE_MAINTAINER=\"Name <address>\", or with DEBFULLNAME and DEBEMAIL set")
endif()
if(NOT CPACK_LOTTO_DEBIAN_FLAGS_USED)
  message(FATAL_ERROR
          "No package from a build without Debian's hardening flags: configure it as a "
          "Release or RelWithDebInfo build, without LOTTO_SANITIZE, with LOTTO_DEBIAN_FLAGS on "
          "and dpkg-buildflags (package dpkg-dev) installed")
endif()
