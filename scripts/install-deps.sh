#!/bin/sh
# Installs the Debian packages the build, the program and the tests need
# (as root). Installs only what is missing.
set -eu
PACKAGES="build-essential cmake ninja-build ccache pkg-config git
qt6-base-dev libqt6sql6-sqlite qt6-qpa-plugins libgl-dev fonts-thai-tlwg
libsqlite3-dev googletest libgtest-dev xvfb xauth poppler-utils"
missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  echo "Installing:$missing"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  # shellcheck disable=SC2086
  apt-get install -y -qq --no-install-recommends $missing
fi
