# Reads the JSON files that tavrino-bench writes (--benchmark_out_format=json) and prints one line
# per benchmark: its median time at each board size, how much the 200,000 figure exceeds the
# 100,000 one (median and minimum of the repetitions; linear growth means 2, above `limit` is
# marked OVER) and its median rate at 100,000 components (Google Benchmark's: per second of CPU
# time); then how many times faster the indexed merge is than the plain scan on the same board.
# A benchmark run once, without statistics, counts as its own median and minimum. Exits with
# status 1 when the files hold no figure at all or a benchmark stopped with an error.
#
# Google Benchmark writes one field per line; only the name, family_index, real_time, time_unit,
# the two rates and error_message are read, whatever other counters a benchmark reports.
BEGIN { limit = 2.3; to_ms["ns"] = 1e-6; to_ms["us"] = 1e-3; to_ms["ms"] = 1; to_ms["s"] = 1e3 }

function Value(line) {
  sub(/^[^:]*: */, "", line)
  gsub(/[",]/, "", line)
  return line
}

# Files the figure of the benchmark object read last.
function Flush(  benchmark, size, statistic, rest, ms) {
  if (name == "") return
  benchmark = name
  sub(/\/.*/, "", benchmark)
  rest = substr(name, length(benchmark) + 2)
  size = rest
  sub(/[^0-9].*/, "", size)
  statistic = "single"
  if (match(rest, /_(median|min|mean|stddev|cv)$/)) statistic = substr(rest, RSTART + 1)
  if (size != "" && (statistic == "median" || statistic == "min" || statistic == "single")) {
    size += 0
    if (!(benchmark in place)) {  # registration order, file by file
      place[benchmark] = files * 1000 + family
      order[++benchmarks] = benchmark
    }
    if (!(size in has_size)) { has_size[size] = 1; sizes[++size_count] = size }
    ms = time * to_ms[unit]
    if (statistic != "min") {
      median[benchmark, size] = ms
      if (bytes != "") rate[benchmark, size] = Number(bytes / 1e6) " MB/s"
      else if (items != "") rate[benchmark, size] = Number(items / 1e6) " M rows/s"
    }
    if (statistic != "median") minimum[benchmark, size] = ms
    ++figures
  }
  name = ""; bytes = ""; items = ""
}

function Number(x) { return x >= 100 ? sprintf("%.0f", x) : sprintf("%.3g", x) }

function Duration(ms) {
  if (ms >= 1000) return sprintf("%.2f s", ms / 1000)
  if (ms >= 10) return sprintf("%.1f ms", ms)
  if (ms >= 1) return sprintf("%.2f ms", ms)
  return sprintf("%.0f us", ms * 1000)
}

FNR == 1 { Flush(); ++files }
/^ *"name": / { Flush(); name = Value($0) }
/^ *"family_index": / { family = Value($0) + 0 }
/^ *"real_time": / { time = Value($0) + 0 }
/^ *"time_unit": / { unit = Value($0) }
/^ *"bytes_per_second": / { bytes = Value($0) + 0 }
/^ *"items_per_second": / { items = Value($0) + 0 }
/^ *"error_message": / { errors[++error_count] = name ": " Value($0) }

END {
  Flush()
  for (i = 1; i <= error_count; ++i) print "summarize.awk: " errors[i] > "/dev/stderr"
  if (figures == 0) print "summarize.awk: no benchmark figures in the files given" > "/dev/stderr"
  if (figures == 0 || error_count > 0) exit 1
  for (i = 2; i <= size_count; ++i) {  # insertion sorts: sizes ascending, benchmarks in order
    for (j = i; j > 1 && sizes[j - 1] > sizes[j]; --j) {
      s = sizes[j]; sizes[j] = sizes[j - 1]; sizes[j - 1] = s
    }
  }
  for (i = 2; i <= benchmarks; ++i) {
    for (j = i; j > 1 && place[order[j - 1]] > place[order[j]]; --j) {
      s = order[j]; order[j] = order[j - 1]; order[j - 1] = s
    }
  }
  header = sprintf("%-28s", "median")
  for (i = 1; i <= size_count; ++i) header = header sprintf(" %10s", sizes[i])
  print header sprintf("   %-24s  %s", "200k/100k: median   min", "rate at 100000 (CPU)")
  for (b = 1; b <= benchmarks; ++b) {
    benchmark = order[b]
    line = sprintf("%-28s", benchmark)
    for (i = 1; i <= size_count; ++i) {
      line = line sprintf(" %10s", (benchmark, sizes[i]) in median ? \
                                   Duration(median[benchmark, sizes[i]]) : "-")
    }
    growth = ""
    if ((benchmark, 100000) in median && (benchmark, 200000) in median) {
      for (s = 1; s <= 2; ++s) {
        ratio = s == 1 ? median[benchmark, 200000] / median[benchmark, 100000] \
                       : minimum[benchmark, 200000] / minimum[benchmark, 100000]
        growth = growth sprintf(" %6.2f %-4s", ratio, ratio > limit ? "OVER" : "")
      }
    }
    if ((benchmark, 100000) in rate) line = line sprintf("   %-24s  %s", growth, rate[benchmark, 100000])
    else if (growth != "") line = line "   " growth
    print line
  }
  for (i = 1; i <= size_count; ++i) {
    size = sizes[i]
    if (!(("BM_ScanMergeMapFile", size) in median) || !(("BM_MergeMapFile", size) in median)) continue
    printf "plain scan / indexed merge at %d: %.0f times on the median, %.0f on the minimum\n",
      size, median["BM_ScanMergeMapFile", size] / median["BM_MergeMapFile", size],
      minimum["BM_ScanMergeMapFile", size] / minimum["BM_MergeMapFile", size]
  }
}
