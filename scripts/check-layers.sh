#!/usr/bin/env bash
# Checks that each source folder includes only the folders it builds on (docs/architecture.md,
# "Layers"). Prints every offending #include line and exits 1; exits 0 when the tree is clean.
# Usage: scripts/check-layers.sh [SRC_DIR]
set -euo pipefail
src=${1:-"$(dirname "$0")/../src"}

# The folders each folder may include, itself among them.
declare -A builds_on=(
  [platform]="platform"
  [display]="platform display"
  [axes]="platform display axes"
  [channels]="platform display axes channels"
  [overlays]="platform display axes channels overlays"
  [scope]="platform display axes channels overlays scope"
  [leveldisplay]="platform display axes leveldisplay"
  [waterfall]="platform display axes overlays leveldisplay waterfall"
  [editors]="platform display axes channels overlays scope leveldisplay waterfall editors"
  [elements]="platform display axes channels overlays scope leveldisplay waterfall elements"
)

# Sets target to the folder a quoted include names: its first path part, else the including
# file's own folder or the platform (whose headers are on the include path without a folder).
include_folder() { # folder, included name
  local folder=$1 name=$2
  if [[ $name == */* ]]; then
    target=${name%%/*}
  elif [ -f "$src/$folder/$name" ]; then
    target=$folder
  elif [ -f "$src/platform/$name" ]; then
    target=platform
  else
    target="?"
  fi
}

include_pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]*)"'
failures=0
for dir in "$src"/*/; do
  folder=$(basename "$dir")
  allowed=${builds_on[$folder]:-}
  if [ -z "$allowed" ]; then
    echo "src/$folder: a folder with no place in the layer order (add it to scripts/check-layers.sh)"
    failures=$((failures + 1))
    continue
  fi
  while IFS=: read -r file line text; do
    [[ $text =~ $include_pattern ]] || continue
    include_folder "$folder" "${BASH_REMATCH[1]}"
    if [[ " $allowed " != *" $target "* ]]; then
      echo "src/$folder/$(basename "$file"):$line: $text  ($folder builds on: $allowed)"
      failures=$((failures + 1))
    fi
  done < <(grep -Hn '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$dir"*.h "$dir"*.cpp 2>/dev/null || true)
done

if [ "$failures" -gt 0 ]; then
  echo "$failures include(s) break the layer order"
  exit 1
fi
echo "layer order kept"
