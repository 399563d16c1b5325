#!/usr/bin/env bash
# Every translation file is up to date with the texts in the code and translates every one of them.
# Usage: translations_test.sh SOURCE_DIR LUPDATE_PROJECT_CMAKE GENERATE_PROJECT_SCRIPT LUPDATE
set -euo pipefail
source_dir=$1 project_cmake=$2 generate=$3 lupdate=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake -DIN_FILE="$project_cmake" -DOUT_FILE="$work/project.json" -P "$generate" >/dev/null
status=0
for ts in "$source_dir"/translations/*.ts; do
  name=$(basename "$ts")
  cp "$ts" "$work/$name"
  "$lupdate" -project "$work/project.json" -ts "$work/$name" -no-obsolete -locations none -silent >/dev/null
  if ! cmp -s "$ts" "$work/$name"; then
    echo "FAIL: translations/$name is not up to date with the texts in the code; run"
    echo "      cmake --build <build folder> --target update_translations, then translate what it adds:"
    diff -u "$ts" "$work/$name" | grep '^[-+] *<source>' | head -20 || true
    status=1
  fi
  # A message whose translation is unfinished or empty.
  untranslated=$(python3 - "$work/$name" <<'PY'
import sys, xml.etree.ElementTree as ET
for ctx in ET.parse(sys.argv[1]).getroot().iter('context'):
    for m in ctx.iter('message'):
        t = m.find('translation')
        if t is None or t.get('type') in ('unfinished', 'obsolete', 'vanished') or not (t.text or '').strip() and not list(t):
            print(ctx.findtext('name'), '|', m.findtext('source'))
PY
)
  if [ -n "$untranslated" ]; then
    echo "FAIL: translations/$name leaves these texts untranslated:"
    echo "$untranslated" | head -40
    status=1
  fi
  echo "translations/$name: $(grep -c '<message' "$work/$name") texts checked"
done
exit $status
