#!/usr/bin/env bash
# The Windows ZIP made from a build, as a sysop meets it. Unpacked into C:\TIDING of the wine
# prefix, it holds its files at its root; its programs carry their version resource and
# manifest, as Windows reads them, and no debugging sections; its texts have CR LF line ends,
# and the manuals speak of Windows and keep their @-codes; its programs write the reviewed
# bulletins of the example.
#   windows_package_test.sh BUILD_DIRECTORY SOURCE_DIRECTORY WINE_RUN SHOW_RESOURCES
set -euo pipefail
build=$1 source=$2 wine_run=$3 show_resources=$4
for tool in cpack unzip x86_64-w64-mingw32-objdump wine; do
  command -v "$tool" >/dev/null || { echo "skipped: needs $tool"; exit 77; }
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAILED: $*"; exit 1; }
source "$source/tests/at_codes.sh"

(cd "$build" && cpack -B "$scratch/packages" >"$scratch/cpack.log" 2>&1) ||
  fail "cpack: $(cat "$scratch/cpack.log")"
zip=$(ls "$scratch"/packages/*.zip)
version=$(basename "$zip" | sed -n 's/^tiding-\([0-9.]*\)-windows-x86_64\.zip$/\1/p')
[ -n "$version" ] || fail "the ZIP is named $(basename "$zip")"

# The ZIP's root is the program's folder.
listing=$(unzip -Z1 "$zip" | grep -v '/$' | sort | tr '\n' ' ')
expected="CHECK.TXT MANUAL.TXT README.TXT SHOW.TXT example/TIDING.TXT tiding-check.exe \
tiding-show.exe tiding.exe "
[ "$listing" = "$expected" ] || fail "the ZIP holds $listing"

"$wine_run" cmd /c ver >/dev/null
drive_c=${WINEPREFIX:-$source/build/windows/wine}/drive_c
[ -d "$drive_c" ] || fail "wine's drive C: is not $drive_c"
# A Windows path on drive C: of the prefix.
on_drive_c() {
  [[ $1 == [Cc]:\\* ]] || fail "$1 is not a path on drive C:"
  local path=${1:3}
  echo "$drive_c/${path//\\//}"
}
remove_folders() { rm -rf "$drive_c/TIDING"; }
remove_folders
trap 'remove_folders; rm -rf "$scratch"' EXIT

folder_name='C:\TIDING'
folder=$(on_drive_c "$folder_name")
mkdir -p "$folder"
unzip -q "$zip" -d "$folder"

for text in README.TXT MANUAL.TXT CHECK.TXT SHOW.TXT; do
  lines=$(wc -l <"$folder/$text")
  crlf=$(grep -c $'\r$' "$folder/$text" || true)
  [ "$lines" -eq "$crlf" ] || fail "$text has $((lines - crlf)) lines that do not end in CR LF"
done
for text in MANUAL.TXT CHECK.TXT SHOW.TXT; do
  ! LC_ALL=C grep -q '[^[:print:][:space:]]' "$folder/$text" || fail "$text is not plain ASCII"
  grep -q 'C:\\TIDING' "$folder/$text" || fail "$text gives no Windows path"
  ! grep -q '/bbs/\|less -R\|unix2dos\|iconv' "$folder/$text" || fail "$text speaks of POSIX"
done
# Whether a text says something, across its line breaks.
says() { tr -s ' \r\n' ' ' <"$folder/$1" | grep -qF "$2"; }
says MANUAL.TXT "Disk full" || fail "the manual's text lacks the failures"
grep -q "module TIDING   at address" "$folder/MANUAL.TXT" || fail "the manual's text loses blanks"
says CHECK.TXT "if errorlevel 2 goto" || fail "CHECK.TXT has no batch file"
says SHOW.TXT "pages it in the console itself, a screen at a time" ||
  fail "SHOW.TXT does not say how it pages"
says SHOW.TXT "written as UTF-16 through the console" ||
  fail "SHOW.TXT does not say how it writes to a console"
check_at_codes "$source/docs/tiding.1.in" "$folder/MANUAL.TXT"
check_at_codes "$source/docs/tiding-check.1.in" "$folder/CHECK.TXT"
check_at_codes "$source/docs/tiding-show.1.in" "$folder/SHOW.TXT"
[ "$at_codes_checked" -ge 3 ] || fail "the pages' sources hold only $at_codes_checked @-codes"
cmp "$folder/example/TIDING.TXT" "$source/examples/TIDING.TXT" || fail "another example"

# The programs: stripped, with their version resource and manifest as Windows reads them.
for program in tiding tiding-check tiding-show; do
  exe="$folder/$program.exe"
  sections=$(x86_64-w64-mingw32-objdump -h "$exe")
  grep -q ' \.text ' <<<"$sections" || fail "objdump lists no sections of $program.exe"
  grep -q ' \.rsrc ' <<<"$sections" || fail "$program.exe has no resources"
  ! grep -q ' \.debug_' <<<"$sections" || fail "$program.exe holds debugging sections"
  resources=$("$wine_run" "$show_resources" "$folder_name\\$program.exe" | tr -d '\r') ||
    fail "Windows reads no version resource or manifest of $program.exe"
  for line in "ProductName: Tiding" "ProductVersion: $version" "FileVersion: $version" \
    "FixedFileVersion: $version.0" "OriginalFilename: $program.exe" "RunLevel: asInvoker" \
    "SupportedOS: {8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}" "longPathAware: true"; do
    grep -qxF "$line" <<<"$resources" || fail "$program.exe: no \"$line\" in: $resources"
  done
  grep -q "^FileDescription: .\{20,\}" <<<"$resources" || fail "$program.exe: no description"
  echo "$program.exe: $(stat -c %s "$exe") bytes in the ZIP, $(stat -c %s "$build/$program.exe") built"
done

# The programs on the example write the reviewed bulletins.
for argument in "" ansi; do
  run="$scratch/run$argument"
  mkdir "$run"
  cp "$folder/example/TIDING.TXT" "$run/"
  (cd "$run" && "$wine_run" "$folder/tiding.exe" $argument >/dev/null) || fail "tiding.exe $argument"
  bulletin=newsltr.bbs
  [ -n "$argument" ] && bulletin=tiding.ans
  cmp "$run/$bulletin" "$source/tests/golden/$bulletin" || fail "the ZIP's program wrote another $bulletin"
done

echo "The ZIP unpacks into C:\\TIDING, and its programs write the bulletins."
