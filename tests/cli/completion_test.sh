#!/usr/bin/env bash
# The bash completion of tremora-cli, loaded as bash-completion loads it, completes commands, options, option
# values and datafile names (in any letter case, and no other files).
# Each command's options are those its --help lists, so an option added to a command and not to the completion
# is caught.
# Usage: completion_test.sh COMPLETION_FILE TREMORA_CLI
set -uo pipefail
completion=$1
cli=$2
# shellcheck disable=SC1091
source /usr/share/bash-completion/bash_completion || { echo "FAIL: bash-completion is not installed"; exit 1; }
# shellcheck disable=SC1090
source "$completion"
status=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
touch day.cd5 UPPER.CD8 survey.cd3 notes.txt report.pdf
mkdir folder

# Completes the words (the last one is the word being completed) and compares the sorted answers.
expect() {
  local want=$1
  shift
  COMP_WORDS=(tremora-cli "$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE="${COMP_WORDS[*]}"
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  _tremora_cli tremora-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  local got
  got=$(printf "%s\n" "${COMPREPLY[@]}" | LC_ALL=C sort | tr "\n" " ")
  if [ "$got" != "$want " ] && [ "$got" != "$want" ]; then
    echo "FAIL: tremora-cli $* completes to '$got', not '$want'"
    status=1
  fi
}

expect "download dump" d
expect "--help --version" --
expect "register report resave" re
expect "--format" dump --fo
expect "json" dump --format j
expect "json legacy" dump --format ""
expect "UPPER.CD8 day.cd5 folder survey.cd3" dump ""
expect "--fields" export --fi
expect "history-graph history-table" report day.cd5 --tab history
expect "history-table" export day.cd5 --tab hist
expect "folder report.pdf" report day.cd5 --out ""
expect "employee employees export" register e
expect "day.cd5" register add d
expect "" register employees ""
expect "--no-combine" download --no-c

for command in dump resave export download firmware register report; do
  helped=$("$cli" "$command" --help | grep -oE -- '(^|[ ,])--[a-z][a-z-]*' | sed -E 's/^[ ,]//' | LC_ALL=C sort -u |
    tr '\n' ' ')
  expect "${helped% }" "$command" --
done
exit $status
