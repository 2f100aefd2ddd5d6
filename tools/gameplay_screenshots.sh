#!/usr/bin/env bash
# Remakes the screenshots of the six levels in docs/screenshots/ (level-1.png ... level-6.png) without a display:
# each starts the game on a data folder whose stored level is that level and lets the bot play it in the window
# for a number of frames (at the fixed frame time of a screenshot run, so the picture is the same every time),
# then stores the frame as a 256-colour PNG to keep the repository small (Debian's python3-pil):
#   tools/gameplay_screenshots.sh [LEVEL FRAMES]...     (default: every level at its chosen moment)
set -euo pipefail
cd "$(dirname "$0")/.."
game=${GS_GAME:-build/release/bin/golden-slate}
out=docs/screenshots
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
shot() {  # LEVEL FRAMES
  local level=$1 frames=$2 data
  data=$(mktemp -d)
  # As the story leaves it: from level 3 to 5 she carries the gun of level 2 (the arrest takes it).
  local gun=0
  if [ "$level" -ge 3 ] && [ "$level" -le 5 ]; then gun=1; fi
  printf '0 set-int levelNo %s\n0 set-int Gun %s\n0.05 quit\n' "$level" "$gun" >"$data/store.run"
  "$game" --headless --scene GamePlay --data-dir "$data" --script "$data/store.run" >/dev/null 2>&1
  "$game" --window 1280x720 --bot --data-dir "$data" --frames "$frames" --screenshot "$out/level-$level.png" \
    >/dev/null 2>&1
  /usr/bin/python3 -c "from PIL import Image; import sys; p = sys.argv[1]; Image.open(p).convert('RGB').quantize(256).save(p, optimize=True)" \
    "$out/level-$level.png"
  rm -rf "$data"
}
if [ $# -gt 0 ]; then
  while [ $# -ge 2 ]; do shot "$1" "$2"; shift 2; done
else
  shot 1 2400   # the sparring ring: dagger and shield against the brawlers
  shot 2 4760   # first person against the soldiers behind their sandbags
  shot 3 560    # on the truck to the gate
  shot 4 2100   # the canyon: the pendulums, the door beyond
  shot 5 1400   # the arrest in front of the main house
  shot 6 1950   # the Slate King before the golden slate, the gun on him
fi
