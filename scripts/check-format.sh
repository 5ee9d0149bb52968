#!/usr/bin/env bash
# Fails, naming the files, when a C++ source differs from the repository's .clang-format.
# Fix with: clang-format -i FILE...
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(find src tests bench apps examples \( -name '*.h' -o -name '*.cpp' \) -type f | sort)
if ! report=$(clang-format --dry-run --Werror "${files[@]}" 2>&1); then
  grep -o '^[^:]*\.\(h\|cpp\)' <<<"$report" | sort -u | sed 's/^/not formatted: /'
  exit 1
fi
echo "formatting kept"
