# Sourced by the benchmark scripts, once they know $build.

# The folder of the generated inputs, kept between runs and shared by the
# benchmarks.
dir="${VESK_PEERS_DIR:-/tmp/vesk-peers}"
mkdir -p "$dir"

# require TOOL...: ends the script unless every TOOL (a path) is an
# executable, so a missing build shows before any input is made.
require() {
  local tool
  for tool in "$@"; do
    [[ -x "$tool" ]] || { echo "missing $tool: build the benchmarks first (Google Benchmark installed)" >&2; exit 1; }
  done
}

# generate NAME COMMAND...: writes the input $dir/NAME by running COMMAND
# with the file's path added last, unless an earlier run left it there.
generate() {
  local file="$dir/$1"
  shift
  if [[ ! -s "$file" ]]; then
    echo "generating $file" >&2
    "$@" "$file.part" >/dev/null
    mv "$file.part" "$file"
  fi
}

# generate_scenes NAME...: the large scenes the interactive benchmarks share
# (mixed-1M.nc, mixed-10M.nc, torus-1M.stl, torus-10M.stl), made with the
# generators of the build $build.
generate_scenes() {
  local name
  for name in "$@"; do
    case "$name" in
      mixed-1M.nc) generate "$name" "$build/bench/vesk_nc_generate" mixed 1000000 ;;
      mixed-10M.nc) generate "$name" "$build/bench/vesk_nc_generate" mixed 10000000 ;;
      torus-1M.stl) generate "$name" "$build/bin/vesk_torus_generate" 500 1000 ;;
      torus-10M.stl) generate "$name" "$build/bin/vesk_torus_generate" 2000 2500 ;;
      *) echo "no generator for $name" >&2; return 1 ;;
    esac
  done
}
