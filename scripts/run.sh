#!/bin/sh
# Installs what is missing, builds, installs into the program folder
# ($HOME/Viviroz unless given) and starts the program. Without a display
# it runs under Xvfb.
set -eu
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh
sh scripts/build.sh sealant shipped_databases
PROGRAM_DIR=$(sh scripts/install-program.sh "$@")
cd "$PROGRAM_DIR"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec ./sealant
else
  exec xvfb-run -a -s "-screen 0 1280x1024x24" ./sealant
fi
