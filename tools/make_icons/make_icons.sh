#!/usr/bin/env bash
# Rebuilds trelly_app/assets/relaydesk.ico and relaydesk_tray.ico (committed; not part of the build).
# Needs g++ and ImageMagick. Also writes PNG previews to build/icons for a look.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
WORK="$ROOT/build/icons"
mkdir -p "$WORK" "$ROOT/trelly_app/assets"
g++ -std=c++20 -O2 -Wall -Wextra -o "$WORK/make_icons" "$ROOT/tools/make_icons/make_icons.cpp"
for kind in window tray; do
  "$WORK/make_icons" "$kind" "$WORK/$kind"
done
pack() {
  local kind=$1 out=$2 frames=()
  for s in 16 20 24 32 40 48 64 256; do frames+=("$WORK/$kind-$s.pam"); done
  convert "${frames[@]}" "$out"
  # A contact sheet of every size, for looking at the result.
  montage -background '#f0f0f0' -geometry +6+6 -tile x1 "${frames[@]}" "$WORK/$kind-sheet.png"
}
pack window "$ROOT/trelly_app/assets/relaydesk.ico"
pack tray "$ROOT/trelly_app/assets/relaydesk_tray.ico"
identify "$ROOT/trelly_app/assets/relaydesk.ico" "$ROOT/trelly_app/assets/relaydesk_tray.ico"
