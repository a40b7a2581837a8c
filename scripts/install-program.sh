#!/bin/sh
# Installs the built program into a program folder outside the build tree:
# the executable, the report definitions, the shipped databases (only when
# missing, so that data are never overwritten) and the data folders.
set -eu
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
PROGRAM_DIR=${1:-${PROGRAM_DIR:-$HOME/Viviroz}}
mkdir -p "$PROGRAM_DIR"
install -m 755 "$BUILD_DIR/sealant" "$PROGRAM_DIR/sealant"
for db in SystemConfig SystemControl EncryptData.mdb; do
  if [ -f "$BUILD_DIR/shipped/$db" ] && [ ! -e "$PROGRAM_DIR/$db" ]; then
    install -m 644 "$BUILD_DIR/shipped/$db" "$PROGRAM_DIR/$db"
  fi
done
for d in Backup Import Export ExportHistory ExportDenture ExportDentureHistory ImportHistory ImportDentureHistory; do
  mkdir -p "$PROGRAM_DIR/$d"
done
if [ -d reports ] && ls reports/* >/dev/null 2>&1; then
  mkdir -p "$PROGRAM_DIR/reports"
  cp -f reports/* "$PROGRAM_DIR/reports/"
  # The city reports are looked for in the program folder itself.
  cp -f reports/*.rpt "$PROGRAM_DIR/"
fi
echo "$PROGRAM_DIR"
