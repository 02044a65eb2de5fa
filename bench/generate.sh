# Sourced by the benchmark drivers: `generate NAME COMMAND...` runs COMMAND
# with the path "$dir/NAME.part" appended and moves the result to
# "$dir/NAME", unless that file is there already.
generate() {
  local file="$dir/$1"
  shift
  if [[ ! -s "$file" ]]; then
    echo "generating $file" >&2
    "$@" "$file.part" >/dev/null
    mv "$file.part" "$file"
  fi
}
