#!/usr/bin/env bash
# The Windows ZIP made from a build, as a sysop meets it. Unpacked into C:\TIDING of the wine
# prefix, it holds its files at its root, the licence among them; its programs carry their
# version resource, manifest and icon, as Windows reads them, and no debugging sections; its
# texts are plain text with CR LF that speak of Windows and keep the manuals' @-codes. README.TXT's steps, read from
# README.TXT itself and run by cmd, work as written: the first run, and the nightly batch file,
# which keeps the last bulletin whole when the news file has a mistake or cannot be read, and
# replaces it when the news file is good.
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
expected="CHECK.TXT LICENSE.TXT MANUAL.TXT README.TXT SHOW.TXT example/TIDING.TXT \
tiding-check.exe tiding-show.exe tiding.exe "
[ "$listing" = "$expected" ] || fail "the ZIP holds $listing"

# README.TXT's text, and the commands of one section: the Nth run of lines indented by four
# blanks in the section whose heading holds TITLE. The test runs what this finds, so that the
# text and the test cannot drift apart.
tr -d '\r' <<<"$(unzip -p "$zip" README.TXT)" >"$scratch/readme"
readme_block() {
  awk -v title="$1" -v wanted="$2" '
    /^[0-9]+\. / { in_section = index($0, title) > 0; block = 0; inside = 0 }
    in_section && /^    / { if (!inside) { block++; inside = 1 } if (block == wanted) print substr($0, 5); next }
    { inside = 0 }' "$scratch/readme"
}
# Runs lines as a batch file, C:\RUN.BAT, in cmd under wine.
run_batch() {
  sed 's/$/\r/' >"$drive_c/RUN.BAT"
  "$wine_run" cmd /c 'C:\RUN.BAT'
}

"$wine_run" cmd /c ver >/dev/null
drive_c=${WINEPREFIX:-$source/build/windows/wine}/drive_c
[ -d "$drive_c" ] || fail "wine's drive C: is not $drive_c"
# A Windows path on drive C: of the prefix.
on_drive_c() {
  [[ $1 == [Cc]:\\* ]] || fail "$1 is not a path on drive C:"
  local path=${1:3}
  echo "$drive_c/${path//\\//}"
}
# The folders of README.TXT, in the build's own wine prefix.
remove_folders() { rm -rf "$drive_c/TIDING" "$drive_c/WILDCAT" "$drive_c/RUN.BAT"; }
remove_folders
trap 'remove_folders; rm -rf "$scratch"' EXIT

# 1. Unpacking: the ZIP the README names, into the folder it names.
unpack=$(readme_block UNPACKING 1 | grep '^tar ')
[[ $unpack =~ ^tar\ -xf\ ([^ ]+)\ -C\ (.+)$ ]] || fail "README.TXT unpacks with: $unpack"
[ "${BASH_REMATCH[1]}" = "$(basename "$zip")" ] || fail "README.TXT unpacks ${BASH_REMATCH[1]}"
folder_name=${BASH_REMATCH[2]}
[ "$folder_name" = 'C:\TIDING' ] || fail "README.TXT unpacks into $folder_name"
folder=$(on_drive_c "$folder_name")
mkdir -p "$folder"
unzip -q "$zip" -d "$folder"

for text in README.TXT MANUAL.TXT CHECK.TXT SHOW.TXT; do
  lines=$(wc -l <"$folder/$text")
  crlf=$(grep -c $'\r$' "$folder/$text" || true)
  [ "$lines" -eq "$crlf" ] || fail "$text has $((lines - crlf)) lines that do not end in CR LF"
  ! LC_ALL=C grep -q '[^[:print:][:space:]]' "$folder/$text" || fail "$text is not plain ASCII"
  grep -q 'C:\\TIDING' "$folder/$text" || fail "$text gives no Windows path"
  ! grep -q '/bbs/\|less -R\|unix2dos\|iconv' "$folder/$text" || fail "$text speaks of POSIX"
done
! grep -q '```\|](\||---' "$folder/README.TXT" || fail "README.TXT holds Markdown"
long=$(awk 'length > 79' "$scratch/readme" | head -1)
[ -z "$long" ] || fail "README.TXT has a line wider than a console: $long"
# Whether a text says something, across its line breaks.
says() { tr -s ' \r\n' ' ' <"$folder/$1" | grep -qF "$2"; }
says README.TXT "TIDING $version FOR WINDOWS" || fail "README.TXT lacks the version"
says MANUAL.TXT "Disk full" || fail "the manual's text lacks the failures"
grep -q "module TIDING   at address" "$folder/MANUAL.TXT" || fail "the manual's text loses blanks"
says CHECK.TXT "if errorlevel 2 goto" || fail "CHECK.TXT has no batch file"
says SHOW.TXT "pages it in the console itself, a screen at a time" ||
  fail "SHOW.TXT does not say how it pages"
says SHOW.TXT "written as the console's own characters" ||
  fail "SHOW.TXT does not say how it writes to a console"
check_at_codes "$source/docs/tiding.1.in" "$folder/MANUAL.TXT"
check_at_codes "$source/docs/tiding-check.1.in" "$folder/CHECK.TXT"
check_at_codes "$source/docs/tiding-show.1.in" "$folder/SHOW.TXT"
[ "$at_codes_checked" -ge 3 ] || fail "the pages' sources hold only $at_codes_checked @-codes"
cmp "$folder/example/TIDING.TXT" "$source/examples/TIDING.TXT" || fail "another example"
cmp "$folder/LICENSE.TXT" <(sed 's/$/\r/' "$source/LICENSE") ||
  fail "LICENSE.TXT is not LICENSE with CR LF"
copyright=$(grep -m1 '^Copyright (c) ' "$source/LICENSE") || fail "LICENSE names no copyright"

# The icon as its drawing has it, in the lines show_resources prints: "." is transparent.
icon=$(awk '
  $1 == "colour" { colour[$2] = $3; next }
  $1 == "image" { print "Icon: " $2 "x" $2; next }
  /^[^# ]+$/ {
    row = ""
    for (i = 1; i <= length($0); i++) {
      c = substr($0, i, 1)
      row = row (i > 1 ? " " : "") (c == "." ? "-" : colour[c])
    }
    print row
  }' "$source/cmake/windows/program.icon")
[ "$(grep -c '^Icon: ' <<<"$icon")" -ge 2 ] || fail "the icon's drawing has fewer than two sizes"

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
    "SupportedOS: {8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}" "longPathAware: true" \
    "LegalCopyright: $copyright"; do
    grep -qxF "$line" <<<"$resources" || fail "$program.exe: no \"$line\" in: $resources"
  done
  [ "$(sed -n '/^Icon: /,$p' <<<"$resources")" = "$icon" ] ||
    fail "Windows makes of $program.exe another icon than its drawing: $resources"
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

# 3. The first run, in the folder that README.TXT names, on the example that it copies there.
first_run=$(readme_block "FIRST RUN" 1)
grep -qxF 'copy C:\TIDING\example\TIDING.TXT' <<<"$first_run" ||
  fail "the first run copies no example: $first_run"
news_folder_name=$(sed -n 's/^cd \/d //p' <<<"$first_run")
news=$(on_drive_c "$news_folder_name")
[ ! -e "$news" ] || fail "the first run's folder $news_folder_name is there before it"
output=$(run_batch <<<"$first_run" | tr -d '\r') || fail "the first run: $output"
grep -q "no errors, .*; tiding writes" <<<"$output" || fail "the first run shows no check: $output"
grep -q "NEWSLTR.BBS" <<<"$output" || fail "the first run shows no bulletin written: $output"
grep -q "January 04" <<<"$output" || fail "the first run does not show the bulletin: $output"
cmp "$news/newsltr.bbs" "$source/tests/golden/newsltr.bbs" || fail "the first run's bulletin"
cp "$news/newsltr.bbs" "$scratch/good.bbs"
# Then the same in the board's news folder, which holds its news file and last night's bulletin.
board_run=$(readme_block "FIRST RUN" 2)
news=$(on_drive_c "$(sed -n 's/^cd \/d //p' <<<"$board_run")")
mkdir -p "$news"
cp "$source/examples/TIDING.TXT" "$news/"
cp "$scratch/good.bbs" "$news/newsltr.bbs"
output=$(run_batch <<<"$board_run" | tr -d '\r') || fail "the run in the news folder: $output"
grep -q "no errors, .*; tiding writes" <<<"$output" || fail "the news folder's check: $output"

# 4. The nightly batch file, as README.TXT says it, saved as the file it names; README.md gives
# the same lines.
nightly=$(readme_block "EVERY NIGHT" 1)
grep -q '^C:\\TIDING\\tiding-check ' <<<"$nightly" || fail "the nightly batch file checks nothing"
readme_md_nightly=$(awk '/^```bat$/ { block = ""; inside = 1; next }
  /^```$/ { if (inside && block ~ /errorlevel 2/) printf "%s", block; inside = 0; next }
  inside { block = block $0 "\n" }' "$source/README.md")
[ "$readme_md_nightly" = "$nightly" ] || fail "README.md's nightly batch file is another one"
sed 's/$/\r/' <<<"$nightly" >"$folder/NIGHTLY.BAT"
# What the nightly batch file prints; its exit code is that of its last command, which says
# nothing.
nightly_run() {
  { "$wine_run" cmd /c 'C:\TIDING\NIGHTLY.BAT' || true; } | tr -d '\r'
}

# A news file with a mistake, a line too long in a new item: tiding alone would cut the bulletin
# down to what came before it.
{
  cat "$source/examples/TIDING.TXT"
  printf '18/02/2027\r\nTonight\r\n'
  head -c 40000 /dev/zero | tr '\0' x
  printf '\r\n/***/\r\n'
} >"$scratch/bad.txt"
mkdir "$scratch/alone"
cp "$scratch/good.bbs" "$scratch/alone/newsltr.bbs"
cp "$scratch/bad.txt" "$scratch/alone/TIDING.TXT"
(cd "$scratch/alone" && "$wine_run" "$folder/tiding.exe" >/dev/null) &&
  fail "tiding gets through the news file with a mistake"
cmp -s "$scratch/alone/newsltr.bbs" "$scratch/good.bbs" &&
  fail "tiding alone leaves the bulletin whole, so the nightly run shows nothing"
cp "$scratch/bad.txt" "$news/TIDING.TXT"
output=$(nightly_run)
grep -q "bulletin kept" <<<"$output" || fail "the nightly run on a mistake says: $output"
cmp "$news/newsltr.bbs" "$scratch/good.bbs" || fail "the nightly run replaced the good bulletin"
grep -q "error: Illegal function call" "$folder/CHECK.LOG" || fail "CHECK.LOG: $(cat "$folder/CHECK.LOG")"
[ ! -e "$folder/TIDING.LOG" ] || fail "tiding ran on the news file with a mistake"

# A news file that cannot be read.
rm "$news/TIDING.TXT"
output=$(nightly_run)
grep -q "cannot read the news file" <<<"$output" || fail "the nightly run without news says: $output"
grep -q "cannot read TIDING.TXT" "$folder/CHECK.LOG" || fail "CHECK.LOG: $(cat "$folder/CHECK.LOG")"
cmp "$news/newsltr.bbs" "$scratch/good.bbs" || fail "the nightly run without news replaced the bulletin"

# A good news file replaces the bulletin with the one tiding writes of it.
mkdir "$scratch/tonight"
{
  printf '18/02/2027\r\nTonight\r\nA new item.\r\n/***/\r\n'
  cat "$source/examples/TIDING.TXT"
} >"$scratch/tonight/TIDING.TXT"
(cd "$scratch/tonight" && "$wine_run" "$folder/tiding.exe" >/dev/null) || fail "tiding tonight"
cp "$scratch/tonight/TIDING.TXT" "$news/TIDING.TXT"
output=$(nightly_run)
[ -z "$output" ] || fail "the nightly run on a good news file says: $output"
cmp "$news/newsltr.bbs" "$scratch/tonight/newsltr.bbs" || fail "the nightly run's new bulletin"
grep -q "NEWSLTR.BBS" "$folder/TIDING.LOG" || fail "TIDING.LOG: $(cat "$folder/TIDING.LOG")"

# A news file that Notepad saved as UTF-8, as Windows 10 and 11 save by default, with CR LF: the
# sure mends write it in code page 437, CHECK.LOG says so, and the bulletin is written from it.
mkdir "$scratch/notepad"
printf '18/02/2027\r\nCaf\xc3\xa9 meeting in M\xc3\xbcnchen \xe2\x80\x93 \xe2\x80\x9cbring floppies\xe2\x80\x9d\r\nSee you there.\r\n/***/\r\n' \
  >"$scratch/notepad.txt"
printf '18/02/2027\r\nCaf\x82 meeting in M\x81nchen - "bring floppies"\r\nSee you there.\r\n/***/\r\n' \
  >"$scratch/notepad/TIDING.TXT"
(cd "$scratch/notepad" && "$wine_run" "$folder/tiding.exe" >/dev/null) || fail "tiding on the mended file"
cp "$scratch/notepad.txt" "$news/TIDING.TXT"
output=$(nightly_run)
[ -z "$output" ] || fail "the nightly run on a Notepad file says: $output"
cmp "$news/TIDING.TXT" "$scratch/notepad/TIDING.TXT" || fail "the nightly run's mends of the Notepad file"
cmp "$news/TIDING.BAK" "$scratch/notepad.txt" || fail "the nightly run kept no backup"
cmp "$news/newsltr.bbs" "$scratch/notepad/newsltr.bbs" || fail "the bulletin of the Notepad file"
grep -q "^fixed: TIDING.TXT:2:4: UTF-8 text written in code page 437" "$folder/CHECK.LOG" ||
  fail "CHECK.LOG does not say what was mended: $(cat "$folder/CHECK.LOG")"

# One whose text no mend makes code page 437: the warning fails the night, and last night's
# bulletin stays.
cp "$news/newsltr.bbs" "$scratch/last-night.bbs"
printf '18/02/2027\r\nParty \xf0\x9f\x8e\x89 tonight\r\nSee you there.\r\n/***/\r\n' >"$news/TIDING.TXT"
output=$(nightly_run)
grep -q "bulletin kept" <<<"$output" || fail "the nightly run on a warning says: $output"
cmp "$news/newsltr.bbs" "$scratch/last-night.bbs" || fail "the nightly run replaced the bulletin on a warning"
grep -q "\[utf-8\]" "$folder/CHECK.LOG" || fail "CHECK.LOG: $(cat "$folder/CHECK.LOG")"
grep -q "the warnings fail --strict" "$folder/CHECK.LOG" || fail "CHECK.LOG: $(cat "$folder/CHECK.LOG")"
echo "The ZIP unpacks into C:\\TIDING, and README.TXT's first run and nightly batch file work."
