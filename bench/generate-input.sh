# Sourced by the benchmark scripts. generate NAME COMMAND...: writes the
# input $dir/NAME by running COMMAND with the file's path added last, unless
# an earlier run left it there.
generate() {
  local file="$dir/$1"
  shift
  if [[ ! -s "$file" ]]; then
    echo "generating $file" >&2
    "$@" "$file.part" >/dev/null
    mv "$file.part" "$file"
  fi
}
