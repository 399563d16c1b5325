#!/usr/bin/env bash
# Each installed program's --help and its manual page agree: every option the help lists is documented in the
# page, and every option the page's OPTIONS and COMMANDS sections document is one the help lists. The pages
# are the sources (roff), read with their escapes removed.
# Usage: manpages_test.sh BIN_DIR MAN_DIR
set -uo pipefail
bin="$1"
man="$2"
status=0

# The options a text names: -x or --long-name, standing on their own (not the "-arm" of "hand-arm").
options() {
  grep -oE -- '(^|[^A-Za-z0-9_-])--?[A-Za-z][A-Za-z0-9-]*' | sed -E 's/^[^-]+//' | sort -u
}
# The page as plain text: \- becomes -, font changes go.
plain() {
  sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' -e 's/\\(..//g' "$1"
}
# The text of the named sections (from .SH NAME to the next .SH).
sections() {
  awk -v names="$2" 'BEGIN { n = split(names, a, ","); for (i = 1; i <= n; i++) want[a[i]] = 1 }
    /^\.SH / { on = ($2 in want) ; next } on { print }' "$1"
}

for program in tremora tremora-cli tremora-metersim comreg garnock-demo; do
  page="$man/$program.1"
  if [ ! -f "$page" ]; then
    echo "FAIL: $program has no manual page ($page)"
    status=1
    continue
  fi
  help="$(QT_QPA_PLATFORM=offscreen "$bin/$program" --help 2>&1)"
  rc=$?
  if [ "$rc" -ne 0 ] || [ -z "$help" ]; then
    echo "FAIL: $program --help exited with $rc:"
    echo "$help"
    status=1
    continue
  fi
  helped="$(options <<<"$help")"
  text="$(plain "$page")"
  documented="$(sections <(printf '%s\n' "$text") OPTIONS,COMMANDS | options)"
  for option in $helped; do
    if ! grep -qE -- "(^|[^A-Za-z0-9_-])$option([^A-Za-z0-9-]|$)" <<<"$text"; then
      echo "FAIL: $program --help lists $option, which its manual page does not document"
      status=1
    fi
  done
  for option in $documented; do
    if ! grep -qxF -- "$option" <<<"$helped"; then
      echo "FAIL: the manual page of $program documents $option, which $program --help does not list"
      status=1
    fi
  done
  for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" ENVIRONMENT FILES EXAMPLES; do
    if ! grep -qE "^\.SH \"?$section\"?$" "$page"; then
      echo "FAIL: the manual page of $program has no $section section"
      status=1
    fi
  done
  echo "$program: checked $(wc -w <<<"$helped") options of --help against its page"
done
exit $status
