# shellcheck shell=bash
# Sourced by the package tests. check_at_codes SOURCE RENDERED fails unless every Wildcat! @-code
# of a manual page's source (@0F@, @CLS@) stands in its rendered text as often as in the source,
# and counts the codes it checked in at_codes_checked. A page keeps its @-codes in the
# paragraphs of both hosts, so that one count holds for each.
at_codes_checked=0
check_at_codes() {
  local source=$1 rendered=$2 code in_source in_rendered
  for code in $(grep -o '@[0-9A-Za-z]\+@' "$source" | sort -u); do
    in_source=$(grep -o "$code" "$source" | wc -l)
    in_rendered=$({ grep -o "$code" "$rendered" || true; } | wc -l)
    [ "$in_rendered" -eq "$in_source" ] ||
      fail "$rendered shows $code $in_rendered times, its source $(basename "$source") $in_source"
    at_codes_checked=$((at_codes_checked + 1))
  done
}
