#!/usr/bin/env bash
# Rebuilds content/scenes/level1..3.json: skeletons from tools/level_skeletons.py, then the authoring
# commands of the course components through sleighride-author. Run from the repository root after a build.
set -euo pipefail
author=./build/sleighride-author
python3 tools/level_skeletons.py content/scenes
for n in 1 2 3; do
  scene=scenes/level$n.json
  for t in $(python3 -c "import json;d=json.load(open('content/$scene'));print(' '.join(c['name'] for c in d['objects'][0]['children'][0]['children'][0]['children']))"); do
    "$author" "$scene" "Level$n/Course/Templates/$t" Setup
  done
  "$author" "$scene" "Level$n/Course" PlaceTemplates
done
