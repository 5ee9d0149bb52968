#!/usr/bin/env bash
# Checks that the C++ the documentation quotes is the examples' own code. A quote in README.md or
# docs/*.md is a fenced block right after a line "<!-- snippet: NAME -->"; it must equal, line for
# line, the lines of examples/*.cpp between "// snippet: NAME" and "// end snippet", less their
# common indentation. Prints every quote that differs or names no region and exits 1; exits 0
# when all agree. README.md must quote at least one region.
# Usage: scripts/check-snippets.sh [REPO_DIR]
set -euo pipefail
repo=${1:-"$(dirname "$0")/.."}

# The marked region NAME of an example, dedented.
region() { # file, name
  awk -v name="$2" '
    $0 ~ "^[ ]*// snippet: " name "$" { on = 1; next }
    on && /^[ ]*\/\/ end snippet$/ { on = 0 }
    on { lines[n++] = $0 }
    END {
      indent = -1
      for (i = 0; i < n; ++i)
        if (lines[i] ~ /[^ ]/) {
          match(lines[i], /^ */)
          if (indent < 0 || RLENGTH < indent) indent = RLENGTH
        }
      for (i = 0; i < n; ++i) print substr(lines[i], indent + 1)
    }' "$1"
}

# The fenced block after the marker NAME in a document.
quote() { # file, name
  awk -v name="$2" '
    $0 == "<!-- snippet: " name " -->" { marked = 1; next }
    marked && !on && /^```/ { on = 1; next }
    on && /^```$/ { exit }
    on { print }' "$1"
}

status=0
for doc in "$repo"/README.md "$repo"/docs/*.md; do
  names=$(sed -n 's/^<!-- snippet: \([A-Za-z0-9_-]*\) -->$/\1/p' "$doc")
  if [ "$doc" = "$repo/README.md" ] && [ -z "$names" ]; then
    echo "README.md: quotes no example" && status=1
  fi
  for name in $names; do
    sources=$(grep -l -- "^ *// snippet: $name\$" "$repo"/examples/*.cpp || true)
    if [ "$(wc -w <<<"$sources")" -ne 1 ]; then
      echo "${doc#"$repo"/}: snippet '$name' is marked in $(wc -w <<<"$sources") examples, not 1" && status=1
      continue
    fi
    if ! diff -u --label "${sources#"$repo"/}" --label "${doc#"$repo"/}" \
      <(region "$sources" "$name") <(quote "$doc" "$name"); then
      status=1
    fi
  done
done
exit $status
