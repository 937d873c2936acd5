#!/usr/bin/env bash
# The Windows ZIP made from a build: it holds tiding.exe, the README and the manuals as texts with
# CR LF line ends that keep the manuals' @-codes, and the example; the program from it, run under
# wine on the example, writes the reviewed bulletins.
#   windows_package_test.sh BUILD_DIRECTORY SOURCE_DIRECTORY WINE_RUN
set -euo pipefail
build=$1 source=$2 wine_run=$3
for tool in cpack unzip; do
  command -v "$tool" >/dev/null || { echo "skipped: needs $tool"; exit 77; }
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAILED: $*"; exit 1; }
source "$source/tests/at_codes.sh"

(cd "$build" && cpack -B "$scratch/packages" >"$scratch/cpack.log" 2>&1) ||
  fail "cpack: $(cat "$scratch/cpack.log")"
zip=$(ls "$scratch"/packages/*.zip)
unzip -q "$zip" -d "$scratch/unpacked"
folder=$(ls -d "$scratch"/unpacked/*/)
for file in tiding.exe tiding-check.exe tiding-show.exe README.TXT MANUAL.TXT CHECK.TXT SHOW.TXT \
  example/TIDING.TXT; do
  [ -f "$folder/$file" ] || fail "the ZIP lacks $file"
done
for text in README.TXT MANUAL.TXT CHECK.TXT SHOW.TXT; do
  lines=$(wc -l <"$folder/$text")
  crlf=$(grep -c $'\r$' "$folder/$text" || true)
  [ "$lines" -eq "$crlf" ] || fail "$text has $((lines - crlf)) lines that do not end in CR LF"
done
grep -q "Disk full" "$folder/MANUAL.TXT" || fail "the manual's text lacks the failures"
grep -q "module TIDING   at address" "$folder/MANUAL.TXT" || fail "the manual's text loses blanks"
check_at_codes "$source/docs/tiding.1.in" "$folder/MANUAL.TXT"
check_at_codes "$source/docs/tiding-check.1.in" "$folder/CHECK.TXT"
check_at_codes "$source/docs/tiding-show.1.in" "$folder/SHOW.TXT"
[ "$at_codes_checked" -ge 3 ] || fail "the pages' sources hold only $at_codes_checked @-codes"
cmp "$folder/example/TIDING.TXT" "$source/examples/TIDING.TXT" || fail "another example"
"$wine_run" "$folder/tiding-check.exe" "$folder/example/TIDING.TXT" >/dev/null ||
  fail "the ZIP's tiding-check finds an error in the example"

for argument in "" ansi; do
  run="$scratch/run$argument"
  mkdir "$run"
  cp "$folder/example/TIDING.TXT" "$run/"
  (cd "$run" && "$wine_run" "$folder/tiding.exe" $argument >/dev/null) || fail "tiding.exe $argument"
  bulletin=newsltr.bbs
  [ -n "$argument" ] && bulletin=tiding.ans
  cmp "$run/$bulletin" "$source/tests/golden/$bulletin" || fail "the ZIP's program wrote another $bulletin"
done
echo "The ZIP holds the program, its texts and the example, and its program writes the bulletins."
