# Reads the CSV files that tavrino-bench writes with --benchmark_out_format=csv and prints, for
# every benchmark run at 100,000 and 200,000 components, how much the 200,000 figure exceeds the
# 100,000 one (median and minimum of the repetitions; linear growth means 2), then how many times
# faster the indexed merge is than the plain scan on the same board.
BEGIN { FS = ","; limit = 2.3 }
/^name,/ { in_table = 1; next }
!in_table { next }
{
  name = $1
  gsub(/"/, "", name)
  time = $3 + 0
  if (name ~ /^BM_ScanMergeMapFile\/[0-9]+(\/|_median$)/) {
    split(name, parts, /[\/_]/)
    scan[parts[3] + 0] = time
    next
  }
  if (name !~ /_(median|min)$/) next
  statistic = name
  sub(/.*_/, "", statistic)
  benchmark = name
  sub(/\/.*/, "", benchmark)
  components = name
  sub(/^[^\/]*\//, "", components)
  sub(/_.*/, "", components)
  figure[benchmark, statistic, components + 0] = time
  if (!(benchmark in seen)) { seen[benchmark] = 1; order[++benchmarks] = benchmark }
}
END {
  printf "%-28s %14s %14s\n", "200k / 100k", "median", "minimum"
  for (i = 1; i <= benchmarks; ++i) {
    b = order[i]
    if (!((b, "median", 100000) in figure) || !((b, "median", 200000) in figure)) continue
    line = sprintf("%-28s", b)
    for (s = 1; s <= 2; ++s) {
      statistic = s == 1 ? "median" : "min"
      ratio = figure[b, statistic, 200000] / figure[b, statistic, 100000]
      line = line sprintf(" %9.2f %4s", ratio, ratio > limit ? "OVER" : "")
    }
    print line
  }
  for (components in scan) {
    if (!(("BM_MergeMapFile", "median", components + 0) in figure)) continue
    printf "plain scan / indexed merge at %d: %.0f times on the median, %.0f on the minimum\n",
      components, scan[components] / figure["BM_MergeMapFile", "median", components + 0],
      scan[components] / figure["BM_MergeMapFile", "min", components + 0]
  }
}
