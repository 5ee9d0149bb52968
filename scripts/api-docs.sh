#!/usr/bin/env bash
# Writes the API reference of the public headers (the umbrella headers src/KSScope.h,
# src/KSWaterfall.h, src/KSElements.h and the headers they include) to OUT_DIR/html with Doxygen
# (settings: docs/Doxyfile), then names the warnings that count: an undocumented public class and
# any broken reference or markup. Members without a comment of their own are only counted: most
# are a setter under its getter's comment, or an override its base documents.
# Exits 0 when clean, 1 on warnings that count, 77 when Doxygen is not installed (CTest's skip).
# Usage: scripts/api-docs.sh [OUT_DIR]   (default build/docs)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${1:-$root/build/docs}" && cd "${1:-$root/build/docs}" && pwd)

if ! command -v doxygen >/dev/null; then
  echo "api-docs: doxygen is not installed (bash scripts/install-deps.sh docs)" >&2
  exit 77
fi

# The public headers, as the umbrella headers name them (a header leaves the reference when no
# umbrella header includes it any more), and those of the types an application names though the
# umbrella headers reach them only through others: buffers, pins, forms, collections, the data
# handle, point marks, the level axis.
public_headers() {
  local umbrella
  {
    for umbrella in KSScope.h KSWaterfall.h KSElements.h; do
      echo "src/$umbrella"
      sed -n 's|^#include "\(.*\)"|src/\1|p' "$root/src/$umbrella"
    done
    printf 'src/%s\n' platform/KSBuffers.h platform/KSPWStreamPins.h platform/PWOperations.h \
      platform/DKForm.h platform/DKCollection.h channels/KSChannelDataHandle.h \
      channels/KSScopePoints.h leveldisplay/KSLevelAxis.h
  } | sort -u
}

cd "$root" # the filter and the inputs are named from the root
log="$out/warnings.log"
rm -rf "$out/html"
version=$(sed -n 's/^project(KScope VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
if ! KS_DOCS_INPUT=$(public_headers | tr '\n' ' ') KS_DOCS_OUT="$out" KS_DOCS_VERSION=$version \
  doxygen docs/Doxyfile 2>"$log"; then
  cat "$log" >&2
  echo "api-docs: doxygen failed" >&2
  exit 1
fi

undocumented_members=$(grep -c 'warning: Member .* is not documented\.$' "$log" || true)
counted=$(grep 'warning:' "$log" | grep -v 'warning: Member .* is not documented\.$' | awk '!seen[$0]++' || true)
echo "api-docs: $out/html/index.html"
echo "api-docs: $undocumented_members members without a comment of their own (not counted; all in $log)"
if [ -n "$counted" ]; then
  echo "$counted" | sed "s|^$root/||"
  echo "api-docs: $(echo "$counted" | wc -l) warning(s) about undocumented classes, references or markup" >&2
  exit 1
fi
