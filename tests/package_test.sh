#!/usr/bin/env bash
# The packages made from a build: the Debian package installs into a scratch root with its
# manual page and documents, and the installed program writes the same bulletins as the built
# one; the package is as Debian expects one, lintian finding no error and no warning in it; the
# tarball holds the same files; the manual pages render without a warning and keep their @-codes.
#   package_test.sh BUILD_DIRECTORY BUILT_PROGRAM SOURCE_DIRECTORY
set -euo pipefail
build=$1 built=$2 source=$3
for tool in cpack dpkg-deb dpkg-shlibdeps dpkg-parsechangelog groff gzip lintian man readelf tar; do
  command -v "$tool" >/dev/null || { echo "skipped: needs $tool"; exit 77; }
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAILED: $*"; exit 1; }
source "$source/tests/at_codes.sh"

for page in tiding tiding-check tiding-show; do
  warnings=$(groff -ww -man -z "$build/$page.1" 2>&1)
  [ -z "$warnings" ] || fail "the manual page $page.1 has warnings: $warnings"
done

(cd "$build" && cpack -B "$scratch/packages" >"$scratch/cpack.log" 2>&1) ||
  fail "cpack: $(cat "$scratch/cpack.log")"
deb=$(ls "$scratch"/packages/*.deb)
tarball=$(ls "$scratch"/packages/*.tar.gz)
dpkg-deb --field "$deb" Depends | grep -q libc6 || fail "the package depends on no C library"
dpkg-deb -x "$deb" "$scratch/root"
docs=usr/share/doc/tiding
man1=usr/share/man/man1
for file in usr/bin/tiding usr/bin/tiding-check usr/bin/tiding-show $man1/tiding.1.gz \
  $man1/tiding-check.1.gz $man1/tiding-show.1.gz $docs/README.md $docs/examples/TIDING.TXT \
  $docs/copyright $docs/changelog.gz; do
  [ -f "$scratch/root/$file" ] || fail "the package lacks /$file"
done

# As Debian expects a package: what lintian says of it, errors and warnings, is nothing.
findings=$(lintian --fail-on error,warning "$deb" 2>&1) || fail "lintian finds: $findings"
# The programs stripped, where the build keeps its own with their debugging sections.
for program in tiding tiding-check tiding-show; do
  sections=$(readelf -SW "$scratch/root/usr/bin/$program")
  grep -q ' \.text ' <<<"$sections" || fail "readelf lists no sections of $program"
  ! grep -q ' \.debug_\| \.symtab ' <<<"$sections" || fail "the package's $program is not stripped"
  build_sections=$(readelf -SW "$build/$program")
  grep -q ' \.debug_info ' <<<"$build_sections" || fail "the build's $program is stripped"
done
# The manual pages and the changelog compressed at most (XFL 2), with no name and no time in
# their header; the pages the same as the built ones.
for file in $man1/tiding.1.gz $man1/tiding-check.1.gz $man1/tiding-show.1.gz $docs/changelog.gz; do
  header=$(od -An -tx1 -N10 "$scratch/root/$file" | tr -d ' \n')
  [ "$header" = 1f8b0800000000000203 ] || fail "/$file has the gzip header $header"
done
for page in tiding tiding-check tiding-show; do
  cmp <(gzip -dc "$scratch/root/$man1/$page.1.gz") "$build/$page.1" || fail "another $page.1"
done
# The changelog of a native package, read as Debian's tools read one, at the package's version.
gzip -dc "$scratch/root/$docs/changelog.gz" >"$scratch/changelog"
changelog_version=$(dpkg-parsechangelog -l "$scratch/changelog" -S Version)
package_version=$(dpkg-deb --field "$deb" Version)
[ "$changelog_version" = "$package_version" ] ||
  fail "the changelog is at version $changelog_version, the package at $package_version"
# The copyright file in Debian's machine-readable form, its licence the terms of LICENSE.
copyright=$(grep -m1 '^Copyright (c) ' "$source/LICENSE")
licence_name=$(head -1 "$source/LICENSE")
copyright_file=$scratch/root/$docs/copyright
head -1 "$copyright_file" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not in Debian's machine-readable form"
grep -qx "Copyright: ${copyright#Copyright (c) }" "$copyright_file" || fail "the copyright's holder"
cmp <(sed -n '/^License: Expat$/,$p' "$copyright_file" | tail -n +2 | sed 's/^ //; s/^\.$//') \
  <(sed '1,/^Copyright (c) /d' "$source/LICENSE" | tail -n +2) ||
  fail "the copyright file's licence is not that of LICENSE"
# The companions name the licence after their version.
for program in tiding-check tiding-show; do
  said=$("$scratch/root/usr/bin/$program" --version | sed -n 2p)
  [ "$said" = "$copyright; released under the $licence_name." ] ||
    fail "$program --version says of the licence: $said"
done
# Every file the installed README links to is installed beside it.
for link in $(grep -o '](\([^)#:]*\))' "$source/README.md" | sed 's/^](//; s/)$//' | sort -u); do
  [ -e "$scratch/root/$docs/$link" ] || fail "the installed README links to $link, which is not installed"
done
listing=$(tar -tzf "$tarball")
for file in bin/tiding bin/tiding-check bin/tiding-show share/man/man1/tiding.1.gz \
  share/man/man1/tiding-check.1.gz share/man/man1/tiding-show.1.gz share/doc/tiding/copyright; do
  grep -q "/$file\$" <<<"$listing" || fail "the tarball lacks $file"
done

for argument in "" ansi; do
  for program in built installed; do
    mkdir -p "$scratch/$program$argument"
    cp "$scratch/root/$docs/examples/TIDING.TXT" "$scratch/$program$argument/"
  done
  (cd "$scratch/built$argument" && "$built" $argument >/dev/null)
  (cd "$scratch/installed$argument" && "$scratch/root/usr/bin/tiding" $argument >/dev/null)
  bulletin=newsltr.bbs
  [ -n "$argument" ] && bulletin=tiding.ans
  cmp "$scratch/built$argument/$bulletin" "$scratch/installed$argument/$bulletin" ||
    fail "the installed program wrote another $bulletin"
done
"$scratch/root/usr/bin/tiding-check" "$scratch/root/$docs/examples/TIDING.TXT" >/dev/null ||
  fail "the installed tiding-check finds an error in the example"
shown=$("$scratch/root/usr/bin/tiding-show" "$scratch/built/newsltr.bbs")
grep -q "╢ January 04." <<<"$shown" || fail "the installed tiding-show does not show the bulletin"
# The README's cron line, run by the shell in a news folder of its own with the installed
# programs: a news file with a mistake leaves the bulletin whole, a good one replaces it.
cron_line=$(grep '^0 3 \* \* \* ' "$source/README.md") || fail "the README gives no cron line"
# Cron's PATH holds no more than /usr/bin and /bin: the line names the programs where they are.
nightly=$(sed 's/^\([^ ]* \)\{5\}//; s|/bbs/news|'"$scratch/news"'|g; s|/usr/local/bin/|'"$scratch/root/usr/bin/"'|g' <<<"$cron_line")
grep -q "$scratch/root/usr/bin/tiding-check --fix --strict " <<<"$nightly" ||
  fail "the cron line does not name the installed tiding-check with --fix --strict: $cron_line"
mkdir "$scratch/news"
printf "last night's bulletin\r\n" >"$scratch/news/newsltr.bbs"
cp "$scratch/news/newsltr.bbs" "$scratch/last-night.bbs"
printf '01-02\r\nA headline\r\nno end mark\r\n' >"$scratch/news/TIDING.TXT"
PATH=/usr/bin:/bin sh -c "$nightly" && fail "the cron line gets through a mistake"
cmp "$scratch/news/newsltr.bbs" "$scratch/last-night.bbs" || fail "the cron line cut the bulletin"
grep -q "error: Input past end of file" "$scratch/news/check.log" || fail "check.log lacks the error"
cp "$source/examples/TIDING.TXT" "$scratch/news/"
PATH=/usr/bin:/bin sh -c "$nightly" || fail "the cron line fails on the example"
cmp "$scratch/news/newsltr.bbs" "$scratch/built/newsltr.bbs" || fail "the cron line's bulletin"
# The file an editor on Linux saves, UTF-8 with LF line ends, is mended and written; one whose
# text no mend makes code page 437 leaves the bulletin as it was.
printf '18/02/2027\nCaf\xc3\xa9 reopens\nSee you there.\n/***/\n' >"$scratch/news/TIDING.TXT"
PATH=/usr/bin:/bin sh -c "$nightly" || fail "the cron line fails on a file it mends: $(cat "$scratch/news/check.log")"
[ "$(cat "$scratch/news/TIDING.TXT")" = $'18/02/2027\r\nCaf\x82 reopens\r\nSee you there.\r\n/***/\r' ] ||
  fail "the cron line's mends: $(od -c "$scratch/news/TIDING.TXT")"
grep -q "January\|February" "$scratch/news/newsltr.bbs" || fail "the cron line wrote no bulletin of the mended file"
cp "$scratch/news/newsltr.bbs" "$scratch/last-night.bbs"
printf '18/02/2027\r\nParty \xf0\x9f\x8e\x89 tonight\r\n/***/\r\n' >"$scratch/news/TIDING.TXT"
PATH=/usr/bin:/bin sh -c "$nightly" && fail "the cron line gets through a warning"
cmp "$scratch/news/newsltr.bbs" "$scratch/last-night.bbs" || fail "the cron line replaced the bulletin on a warning"
grep -q "the warnings fail --strict" "$scratch/news/check.log" || fail "check.log: $(cat "$scratch/news/check.log")"

cmp "$scratch/root/$docs/examples/TIDING.TXT" "$source/examples/TIDING.TXT" ||
  fail "the packaged example differs from examples/TIDING.TXT"

page=$(MANPATH="$scratch/root/usr/share/man" man -w tiding)
[ "$page" = "$scratch/root/$man1/tiding.1.gz" ] || fail "man finds $page"
shown_page=$(MANPATH="$scratch/root/usr/share/man" MANWIDTH=80 man tiding 2>/dev/null)
grep -q "Disk full" <<<"$shown_page" || fail "man does not show the page"
grep -q "module TIDING   at address" <<<"$shown_page" || fail "the page loses the blanks of the report line"
for page in tiding tiding-check tiding-show; do
  MANPATH="$scratch/root/usr/share/man" MANWIDTH=80 man "$page" >"$scratch/$page.shown" 2>/dev/null
  check_at_codes "$source/docs/$page.1.in" "$scratch/$page.shown"
done
[ "$at_codes_checked" -ge 3 ] || fail "the pages' sources hold only $at_codes_checked @-codes"
echo "The package installs, and its program writes the same bulletins as the built one."
