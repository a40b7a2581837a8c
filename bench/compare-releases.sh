#!/bin/sh
# Two builds side by side on the same bench data: per file kind the import's
# processor time (or instruction count) at one and four times the size, and
# the year's sealant print. The earlier build is any commit's sources built
# with this tree's import benches, so that both run the same bench code.
#
#   bench/compare-releases.sh prepare <commit> <folder>
#       <commit>'s sources into <folder>, this tree's ImportBench,
#       ElderlyImportBench and bench/support over theirs, built into
#       <folder>/build with the benches (ReviewBench stays the commit's own).
#   bench/compare-releases.sh time <earlier build> <later build> [units pupils elders]
#       processor seconds per kind, 1x and 4x, and those in the system
#       (default 100 1000 50000: a province's year), the elderly files
#       both with the bench's own lines and with varied ones ("(varied)");
#       RUNS=n takes the least of n alternated runs.
#   bench/compare-releases.sh callgrind <earlier build> <later build> [units pupils elders]
#       instructions per kind under callgrind (default 10 1000 5000), the
#       elderly files as in time; the profiles stay in $OUT
#       (callgrind_annotate <file>).
#   bench/compare-releases.sh print <earlier build> <later build> [pupils]
#       the sealant print by school and by ID: press to page 1 shown, to the
#       last page known and the preview's processor time, ms, and the peak
#       memory the preview adds, MB (default 100000
#       and four times it; RUNS=n: the least and the median of n alternated
#       runs, with the load before each pair); the benches' whole
#       output stays in $OUT/print-*.txt.
#   bench/compare-releases.sh windows <earlier build> <later build> [pupils]
#       the check windows' steps (first screens, key queries with their
#       processor time, summaries) at the size and four times it, each
#       build's median of RUNS alternated runs and its growth; the benches'
#       whole output stays in $OUT/windows-*.txt.
# The machine's load is printed first: wall and processor times stretch
# with other work, instruction counts do not. In the timed modes the two
# builds take turns at going first in each pair of runs, so that neither
# always runs on a machine the other has just loaded.
set -eu
OUT=${OUT:-/tmp/compare-releases}
RUNS=${RUNS:-1}
mode=${1:?mode: prepare, time, callgrind, print or windows}
shift

# The median of a list of numbers separated by blanks, for the awk programs
# that print medians.
MEDIAN='
    function median(list, n, v, i, j, t) { n = split(list, v, " ")
      for (i = 2; i <= n; i++) for (j = i; j > 1 && v[j] + 0 < v[j - 1] + 0; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
      return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2 }'

# The builds of the n-th pair of runs (from 1), in the order they run:
# the earlier first in odd pairs, the later first in even ones.
pair_order() {
  if [ $(($1 % 2)) -eq 1 ]; then echo "earlier later"; else echo "later earlier"; fi
}

# "kind size value" lines from a bench's output: the size is the one of the
# section ("N units", "N elders") the figure follows.
figures() {
  awk '/^[0-9]+ (units|elders)/ { size = $1 }
       /^(D[1-4]|F[1-3]( again)?( \(varied\))?): / && / s processor/ {
         kind = $0; sub(/:.*/, "", kind); gsub(/ /, "_", kind)
         v = $0; sub(/ s processor.*/, "", v); sub(/.* /, "", v)
         sys = $0; sub(/ s in the system.*/, "", sys); sub(/.*\(/, "", sys)
         print kind, size, v, sys }'
}

# Least value per kind and size of "build kind size value [system]" lines,
# then one row per kind and size with both builds and the change.
table() {
  awk -v unit="$1" '
    function least(a, i, v) { if (!((i) in a) || v + 0 < a[i] + 0) a[i] = v }
    { k = $2 " " $3; least(best, $1 SUBSEP k, $4); if (NF > 4) least(sys, $1 SUBSEP k, $5)
      if (!(k in seen)) { seen[k] = 1; keys[n++] = k } }
    END {
      printf "%-18s %9s %16s %16s %8s", "kind", "size", "earlier " unit, "later " unit, "change"
      if (length(sys)) printf "   %s", "of it in the system, earlier / later"
      printf "\n"
      for (i = 0; i < n; i++) {
        split(keys[i], p, " "); e = "earlier" SUBSEP keys[i]; l = "later" SUBSEP keys[i]; a = best[e]; b = best[l]
        printf "%-18s %9s %16s %16s %+7.1f%%", p[1], p[2], a, b, (a > 0 ? (b - a) * 100 / a : 0)
        if (length(sys)) printf "   %8s %8s", sys[e], sys[l]
        printf "\n" }
    }'
}

case $mode in
prepare)
  commit=${1:?commit}; folder=${2:?folder}
  here=$(cd "$(dirname "$0")/.." && pwd)
  mkdir -p "$folder"
  git -C "$here" archive "$commit" | tar -x -C "$folder"
  cp "$here/bench/ImportBench.cpp" "$here/bench/ElderlyImportBench.cpp" "$folder/bench/"
  cp "$here"/bench/support/* "$folder/bench/support/"
  cmake -S "$folder" -B "$folder/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSEALANT_BUILD_BENCH=ON \
    -DSEALANT_BUILD_TESTS=OFF >/dev/null
  cmake --build "$folder/build" -j "${JOBS:-2}" --target ImportBench ElderlyImportBench ReviewBench
  ;;
time)
  earlier=${1:?earlier build}; later=${2:?later build}
  units=${3:-100}; pupils=${4:-1000}; elders=${5:-50000}
  uptime
  run=0
  pair=0
  while [ "$run" -lt "$RUNS" ]; do
    run=$((run + 1))
    for bench in "ImportBench $units $pupils noanchor" "ElderlyImportBench $elders" "ElderlyImportBench $elders varied"; do
      pair=$((pair + 1))
      for b in $(pair_order "$pair"); do
        eval dir=\$$b
        $dir/bench/$bench | figures | sed "s/^/$b /"
      done
    done
  done | table "s"
  uptime
  ;;
callgrind)
  earlier=${1:?earlier build}; later=${2:?later build}
  units=${3:-10}; pupils=${4:-1000}; elders=${5:-5000}
  uptime
  for b in earlier later; do
    eval dir=\$$b
    rm -rf "${OUT:?}/$b"; mkdir -p "$OUT/$b"
    for bench in "ImportBench $units $pupils noanchor" "ElderlyImportBench $elders" "ElderlyImportBench $elders varied"; do
      # Each kind's counts are dumped alone by the bench (countedAs).
      valgrind --tool=callgrind --callgrind-out-file="$OUT/$b/callgrind.%p" $dir/bench/$bench >/dev/null 2>&1
    done
    for f in "$OUT/$b"/callgrind.*.*; do
      awk -v b="$b" '/^desc: Trigger: Client Request: / { sub(/.*Request: /, ""); name = $0 }
                     /^(summary|totals):/ { total = $2 }
                     END { if (name != "") { split(name, p, " at "); k = p[1]; gsub(/ /, "_", k)
                           split(p[2], s, " "); print b, k, s[1], total } }' "$f"
    done
  done | table "instr."
  echo "profiles: $OUT/earlier, $OUT/later (the file's desc names its kind)"
  ;;
print)
  earlier=${1:?earlier build}; later=${2:?later build}; pupils=${3:-100000}
  uptime
  mkdir -p "$OUT"
  run=0
  while [ "$run" -lt "$RUNS" ]; do
    run=$((run + 1))
    echo "load $run $(uptime)"
    for b in $(pair_order "$run"); do
      eval dir=\$$b
      "$dir/bench/ReviewBench" "$pupils" prints nopdf 2>/dev/null | tee "$OUT/print-$b-$run.txt" | awk -v b="$b" '
      /^pupils / { size = $2 }
      /rows  report ready/ { sort = ($1 == "by") ? $1 "_" $2 : $1 }
      /^ +press to first page shown/ {
        first = $0; sub(/.*first page shown */, "", first); sub(/ ms.*/, "", first)
        rest = $0; sub(/.*the rest counted in */, "", rest); sub(/ ms.*/, "", rest)
        cpu = $0; sub(/.*whole preview cpu */, "", cpu); sub(/,.*/, "", cpu)
        mem = $0; sub(/.*whole preview cpu [^,]*, \+ */, "", mem); sub(/ MB.*/, "", mem)
        printf "%s %s %s %.0f %.0f %.0f %.1f\n", b, sort, size, first, first + rest, cpu, mem }'
    done
  done | awk "$MEDIAN"'
    function least(a, i, v) { if (!((i) in a) || v < a[i]) a[i] = v }
    /^load / { sub(/^load /, "run "); loads[nl++] = $0; next }
    { k = $2 " " $3; least(f, $1 SUBSEP k, $4); least(l, $1 SUBSEP k, $5); least(c, $1 SUBSEP k, $6); least(r, $1 SUBSEP k, $7)
      mf[$1 SUBSEP k] = mf[$1 SUBSEP k] " " $4; ml[$1 SUBSEP k] = ml[$1 SUBSEP k] " " $5; mc[$1 SUBSEP k] = mc[$1 SUBSEP k] " " $6
      mr[$1 SUBSEP k] = mr[$1 SUBSEP k] " " $7
      if (!(k in seen)) { seen[k] = 1; keys[n++] = k } }
    END {
      for (i = 0; i < nl; i++) print loads[i]
      for (m = 0; m < 2; m++) {
        print (m ? "medians" : "least") ", earlier / later: press to page 1 shown, to the last page known, processor time of the whole preview (ms), the peak memory it adds (MB)"
        printf "%-10s %8s %17s %17s %17s %17s\n", "print", "pupils", "page 1", "last page", "processor", "peak MB"
        for (i = 0; i < n; i++) { split(keys[i], p, " "); e = "earlier" SUBSEP keys[i]; a = "later" SUBSEP keys[i]
          if (m) printf "%-10s %8s %8.0f %8.0f %8.0f %8.0f %8.0f %8.0f %8.1f %8.1f\n", p[1], p[2], median(mf[e]), median(mf[a]),
                        median(ml[e]), median(ml[a]), median(mc[e]), median(mc[a]), median(mr[e]), median(mr[a])
          else printf "%-10s %8s %8s %8s %8s %8s %8s %8s %8s %8s\n", p[1], p[2], f[e], f[a], l[e], l[a], c[e], c[a], r[e], r[a] }
      }
    }'
  uptime
  ;;
windows)
  earlier=${1:?earlier build}; later=${2:?later build}; pupils=${3:-100000}
  mkdir -p "$OUT"
  run=0
  while [ "$run" -lt "$RUNS" ]; do
    run=$((run + 1))
    echo "load $run $(uptime)"
    for b in $(pair_order "$run"); do
      eval dir=\$$b
      # The bench's growth table: "name  small -> large unit  x growth".
      "$dir/bench/ReviewBench" "$pupils" windows 2>/dev/null | tee "$OUT/windows-$b-$run.txt" | awk -v b="$b" '
        /^growth for/ { on = 1; next }
        on && / -> / { line = $0; sub(/^ +/, "", line); split(line, h, / +-> +/)
          name = h[1]; sub(/ +[0-9.]+$/, "", name); small = h[1]; sub(/.* /, "", small)
          large = h[2]; sub(/ .*/, "", large); gsub(/ /, "_", name)
          print b, name, small, large }'
    done
  done | awk "$MEDIAN"'
    /^load / { sub(/^load /, "run "); loads[nl++] = $0; next }
    { k = $2; one[$1 SUBSEP k] = one[$1 SUBSEP k] " " $3; four[$1 SUBSEP k] = four[$1 SUBSEP k] " " $4
      if (!(k in seen)) { seen[k] = 1; keys[n++] = k } }
    END {
      for (i = 0; i < nl; i++) print loads[i]
      print "ms (medians): 1x, 4x and growth, earlier / later"
      printf "%-60s %9s %9s %6s   %9s %9s %6s\n", "step", "1x", "4x", "x", "1x", "4x", "x"
      for (i = 0; i < n; i++) { k = keys[i]; e = "earlier" SUBSEP k; l = "later" SUBSEP k
        a1 = median(one[e]); a4 = median(four[e]); b1 = median(one[l]); b4 = median(four[l]); name = k; gsub(/_/, " ", name)
        printf "%-60s %9.1f %9.1f %6.2f   %9.1f %9.1f %6.2f\n", name, a1, a4, (a1 > 0 ? a4 / a1 : 0), b1, b4, (b1 > 0 ? b4 / b1 : 0) }
    }'
  uptime
  ;;
*)
  echo "mode: prepare, time, callgrind, print or windows" >&2
  exit 2
  ;;
esac
