#!/usr/bin/env bash
# Rebuilds the shipped level scenes byte for byte from their recipes in content/levels/manifest.json: the
# course generator (sleighride-levels) writes each level and runs the authoring commands of the course
# components on it; then the build list (content/build.json) is written from the manifest. Run from the
# repository root after a build.
#
#   tools/build-levels.sh [--check] [BUILD_DIR [CONTENT_DIR]]
#
# --check writes the levels into a temporary folder and compares them and the build list with the shipped
# ones instead.
# BUILD_DIR holds sleighride-levels (default: $SLEIGH_BUILD_DIR, else build); CONTENT_DIR is the content
# folder (default: content).
set -euo pipefail
check=()
if [[ ${1:-} == --check ]]; then
  check=(--check)
  shift
fi
build_dir=${1:-${SLEIGH_BUILD_DIR:-build}}
content=${2:-content}
levels="$build_dir/sleighride-levels"
if [[ ! -x "$levels" ]]; then
  echo "build-levels.sh: no sleighride-levels in $build_dir (build it first or pass the build folder)" >&2
  exit 2
fi
exec "$levels" --content-dir "$content" rebuild "${check[@]}"
