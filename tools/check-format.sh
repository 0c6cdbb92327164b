#!/usr/bin/env bash
# Fails when a C++ file tracked by git is not formatted as .clang-format says. CLANG_FORMAT picks the binary.
set -euo pipefail
cd "$(dirname "$0")/.."
clang_format="${CLANG_FORMAT:-clang-format}"
if ! command -v "$clang_format" >/dev/null 2>&1; then
  echo "check-format: $clang_format not found (Debian package clang-format)" >&2
  exit 2
fi
if ! git ls-files -z -- '*.h' '*.hpp' '*.cpp' '*.cc' | xargs -0 -r "$clang_format" --dry-run -Werror --style=file; then
  echo "check-format: the files above are not formatted (clang-format -i FILE formats one)" >&2
  exit 1
fi
