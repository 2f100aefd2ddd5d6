#!/usr/bin/env bash
# Remakes the front-end screenshots in docs/screenshots/ (frontend-*.png) from the run scripts beside them,
# without a display, and stores them as 256-colour PNGs to keep the repository small (Debian's python3-pil):
#   tools/frontend_screenshots.sh
set -euo pipefail
cd "$(dirname "$0")/.."
game=${GS_GAME:-build/release/bin/golden-slate}
out=docs/screenshots
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
shot() {  # NAME FRAMES [ARGS...]: with a run script NAME.run when there is one
  local name=$1 frames=$2; shift 2
  local script=()
  [ -f "$out/$name.run" ] && script=(--script "$out/$name.run")
  # The screens themselves: the local ad SDK fills no ad here, so no banner or full-screen ad covers them
  # (whether one has loaded by a frame depends on the machine's speed, the SDK counting real seconds).
  local data
  data=$(mktemp -d)
  echo '{"ads": {"fill_rate": 0}}' >"$data/sdk_settings.json"
  "$game" --window 1280x720 --data-dir "$data" "${script[@]}" "$@" --frames "$frames" \
    --screenshot "$out/$name.png" >/dev/null 2>&1
}
shot frontend-consent 30
shot frontend-consent-loading 420
shot frontend-splash 60 --scene Splash
shot frontend-menu 1150
shot frontend-exit 60 --scene Mainmenue
shot frontend-modes 1320
shot frontend-armory-locked 240 --scene Mainmenue
shot frontend-armory-owned 240 --scene Mainmenue
shot frontend-levels 30 --scene "Level Selection"
shot frontend-fighters 70 --scene CharacterSelection
/usr/bin/python3 - <<'PY'
import glob
from PIL import Image
for f in glob.glob("docs/screenshots/frontend-*.png"):
    Image.open(f).convert("RGB").quantize(colors=256, method=Image.MEDIANCUT, dither=Image.FLOYDSTEINBERG).save(
        f, optimize=True)
PY
