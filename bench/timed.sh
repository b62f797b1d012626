# Sourced by the whole-command benchmarks: `timed CMD...` runs CMD $runs times (its output thrown
# away, its scratch files in $out) and prints the medians of wall seconds, CPU seconds and peak MB.
# Median of the numbers on standard input.
median() { sort -g | awk '{a[NR] = $1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }
# Runs a command RUNS times; prints the medians of wall seconds, CPU seconds and peak MB.
timed() {
  local i
  : >"$out/times"
  for ((i = 0; i < runs; i++)); do
    /usr/bin/time -f "%e %U %S %M" -o "$out/t" "$@" >/dev/null 2>"$out/err" ||
      { cat "$out/err" >&2; echo "failed: $*" >&2; exit 1; }
    cat "$out/t" >>"$out/times"
  done
  local wall cpu peak
  wall=$(awk '{print $1}' "$out/times" | median)
  cpu=$(awk '{print $2 + $3}' "$out/times" | median)
  peak=$(awk '{print $4 / 1024}' "$out/times" | median)
  echo "$wall $cpu $peak"
}
