#!/usr/bin/env bash
# Fuzzes one reader at random: scripts/fuzz.sh TARGET SECONDS [LIBFUZZER OPTION...]
# TARGET is a folder of tests/fuzz (nc, obj, dxf, stl, gts, 3ds, csv, xdg).
#
# The corpus grows in build-fuzz/corpus/TARGET, starting from the target's
# kept files and the fixtures of its format in tests/data; tests/fuzz/TARGET.dict,
# where there is one, lists the format's words. A finding stops
# the run and is written to build-fuzz/findings/TARGET/; once the reader is
# fixed, keep it in tests/fuzz/TARGET/ under a name that says what it found,
# and ./test.sh --sanitize replays it from then on.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: scripts/fuzz.sh TARGET SECONDS [LIBFUZZER OPTION...]}
seconds=${2:?usage: scripts/fuzz.sh TARGET SECONDS [LIBFUZZER OPTION...]}
if [[ ! -d tests/fuzz/$target ]]; then
  echo "no fuzz target '$target': one of $(cd tests/fuzz && ls -d */ | tr -d / | tr '\n' ' ')" >&2
  exit 2
fi
./scripts/build-fuzz.sh
corpus=build-fuzz/corpus/$target
findings=build-fuzz/findings/$target
mkdir -p "$corpus" "$findings"
shopt -s nullglob
if [[ $target == nc ]]; then data=(tests/data/nc/*.nc); else data=(tests/data/models/*."$target"); fi
[[ ${#data[@]} -eq 0 ]] || cp "${data[@]}" "$corpus/"
dictionary=()
[[ ! -f tests/fuzz/$target.dict ]] || dictionary=(-dict="tests/fuzz/$target.dict")
exec "build-fuzz/bin/vesk_fuzz_$target" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 \
  -artifact_prefix="$findings/" "${dictionary[@]}" "${@:3}" "$corpus" "tests/fuzz/$target"
