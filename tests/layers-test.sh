#!/usr/bin/env bash
# The layers hold: every project include points down (or within its own folder), and nothing below the
# window knows Qt. The layers, lowest first (CONTRIBUTING.md):
#   system/ <- bank/ <- soundfiles/, transactions/ <- operations/ <- ui/ + app/, platform/, cli/
# A folder may include its own headers and those of the folders listed for it below; the Qt layer is
# ui/ and app/ alone: no other product folder includes a Qt header or links a Qt target. System
# headers are held to system/ by system-headers-test.sh beside this.
#   layers-test.sh SOURCE_DIR
set -euo pipefail
cd "$1"

declare -A below=(
  [system]=""
  [bank]="system"
  [soundfiles]="system bank"
  [transactions]="system bank"
  [operations]="system bank soundfiles transactions"
  [platform]="system bank soundfiles transactions operations"
  [ui]="system bank soundfiles transactions operations"
  [app]="system bank soundfiles transactions operations ui platform"
  [cli]="system bank soundfiles transactions operations platform"
)
failures=0

# Includes that point up or sideways.
for folder in "${!below[@]}"; do
  allowed=" $folder ${below[$folder]} "
  while IFS=: read -r file line text; do
    target=$(sed -E 's/.*#[[:space:]]*include[[:space:]]*"([a-z_]+)\/.*/\1/' <<<"$text")
    if [[ $allowed != *" $target "* ]]; then
      echo "$file:$line: $folder/ includes $target/, which is not below it: $text"
      failures=$((failures + 1))
    fi
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z_]+/' "$folder" \
             --include='*.cpp' --include='*.h' || true)
done

# Qt below ui/: a Qt header included, or a Qt target linked.
qt_include='^[[:space:]]*#[[:space:]]*include[[:space:]]*<(Q[A-Za-z]+|Qt[A-Za-z]*/[A-Za-z_.]+|q[a-z]+\.h)>'
for folder in system bank soundfiles transactions operations platform cli; do
  found=$(grep -rnE "$qt_include" "$folder" --include='*.cpp' --include='*.h' || true)
  linked=$(grep -nE 'Qt6?::|find_package\(Qt' "$folder/CMakeLists.txt" || true)
  for hit in $([ -n "$found" ] && echo included) $([ -n "$linked" ] && echo linked); do
    [ "$hit" = included ] && echo "Qt included below ui/:" && echo "$found"
    [ "$hit" = linked ] && echo "Qt linked below ui/ ($folder/CMakeLists.txt):" && echo "$linked"
    failures=$((failures + 1))
  done
done

if [ "$failures" -ne 0 ]; then
  echo "$failures break(s) of the layers"
  exit 1
fi
echo "every include points down; no Qt below ui/"
