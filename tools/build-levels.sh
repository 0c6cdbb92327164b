#!/usr/bin/env bash
# Rebuilds content/scenes/level1..3.json: skeletons from tools/level_skeletons.py, then the authoring
# commands of the course components through sleighride-author. Run from the repository root after a build.
#
#   tools/build-levels.sh [BUILD_DIR [CONTENT_DIR]]
#
# BUILD_DIR holds sleighride-author (default: $SLEIGH_BUILD_DIR, else build); CONTENT_DIR is the content
# folder whose scenes are rewritten (default: content).
set -euo pipefail
build_dir=${1:-${SLEIGH_BUILD_DIR:-build}}
content=${2:-content}
author="$build_dir/sleighride-author"
if [[ ! -x "$author" ]]; then
  echo "build-levels.sh: no sleighride-author in $build_dir (build it first or pass the build folder)" >&2
  exit 2
fi
python3 tools/level_skeletons.py "$content/scenes"
for n in 1 2 3; do
  scene=scenes/level$n.json
  for t in $(python3 -c "import json;d=json.load(open('$content/$scene'));print(' '.join(c['name'] for c in d['objects'][0]['children'][0]['children'][0]['children'] if c.get('components')))"); do
    "$author" --content-dir "$content" "$scene" "Level$n/Course/Templates/$t" Setup
  done
  "$author" --content-dir "$content" "$scene" "Level$n/Course" PlaceTemplates
done
