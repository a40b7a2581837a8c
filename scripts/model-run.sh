#!/bin/sh
# The long run of the generated fitting histories (tests/acrossparts/
# ElderlyFittingHistoryModelTest.cpp): many seeded histories of re-fitted
# elders, every arrival order of their files checked. Prints the first
# failing seeds' reports (history, files, arrival, notes, rows, nation) and
# the failing seeds by kind; a kind marked "listed, not failing" ends
# otherwise only on fittings whose lines the import listed for the officer
# to check, in the import that listed them.
#   SEALANT_MODEL_HISTORIES  how many histories (default 500)
#   SEALANT_MODEL_SEED       the first seed (default: a random one)
#   SEALANT_MODEL_ORDERS     random arrival orders per history (default 6)
#   SEALANT_MODEL_DAY_ORDERS orders of one day's files tried (default 720)
#   SEALANT_MODEL_VERBOSE    set: a report for every failing seed
#   SEALANT_MODEL_SHAPES     the shapes beyond the common ones: "all", "none",
#                            or names joined by commas (default: those the
#                            import passes today). The names: period-higher,
#                            counter-back, period-round (the counter's round
#                            from 99 to 10), other-unit (another unit fits an
#                            elder the unit withdrew), lost-day (a day's file
#                            lost in the mail, the day sent again),
#                            national-between (a national run between files
#                            of one mailing), clock-ahead (the unit's clock a
#                            day ahead), period-lower, b82fd28-join and
#                            f169f8d-join (the office's folder joined from
#                            those builds). All but the two joins are on by
#                            default; the joins still fail in some
#                            histories: see kShapesByDefault in the test.
# One seed again: SEALANT_MODEL_SEED=<seed> SEALANT_MODEL_HISTORIES=1 sh scripts/model-run.sh
set -eu
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
JOBS=${JOBS:-2} sh scripts/build.sh test_acrossparts >/dev/null
SEALANT_MODEL_HISTORIES=${SEALANT_MODEL_HISTORIES:-500}
SEALANT_MODEL_SEED=${SEALANT_MODEL_SEED:-$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')}
SEALANT_MODEL_ORDERS=${SEALANT_MODEL_ORDERS:-6}
SEALANT_MODEL_DAY_ORDERS=${SEALANT_MODEL_DAY_ORDERS:-720}
SEALANT_MODEL_SHAPES=${SEALANT_MODEL_SHAPES:-}
export SEALANT_MODEL_HISTORIES SEALANT_MODEL_SEED SEALANT_MODEL_ORDERS SEALANT_MODEL_DAY_ORDERS SEALANT_MODEL_SHAPES
echo "fitting history model: seeds $SEALANT_MODEL_SEED.. ($SEALANT_MODEL_HISTORIES histories, shapes ${SEALANT_MODEL_SHAPES:-by default})"
QT_QPA_PLATFORM=offscreen "$BUILD_DIR/tests/test_acrossparts" \
  --gtest_filter='ElderlyFittingHistoryModelTest.*' --gtest_brief=1
