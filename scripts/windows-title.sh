#!/usr/bin/env bash
# The Windows build's title under Wine on a private Xvfb server, saved as
# docs/screenshots/title-windows.png, then the frame pacing read off the run log: how long the
# opening logos (618 frames) and the demonstration (1685 frames) take against 17 ms a frame.
#   scripts/windows-title.sh [GAME_DIR]    (default build-win64; run scripts/build-windows.sh first)
# Takes about a minute and a half; run it on an idle machine for the pacing figures to mean much.
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=${1:-build-win64}
./scripts/setup.sh x11-apps netpbm
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
for tool in Xvfb xdotool xwd xwdtopnm pnmtopng iconv "$wine"; do
  command -v "$tool" >/dev/null || { echo "windows-title: $tool is missing" >&2; exit 1; }
done
[[ -f $source_dir/sorvani.exe ]] || { echo "windows-title: no $source_dir/sorvani.exe" >&2; exit 1; }

work=$(mktemp -d /tmp/sorvani-wine-XXXXXX)
server=
game=
cleanup() {
  [[ -n $game ]] && kill "$game" 2>/dev/null
  WINEPREFIX="$work/prefix" "$wineserver" -k 2>/dev/null || true
  [[ -n $server ]] && kill "$server" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/game" "$work/home" docs/screenshots
cp "$source_dir/sorvani.exe" "$source_dir"/svdata* "$work/game/"
printf 'pcm.!default { type file slave.pcm "null" file "%s" format "raw" }\n' "$work/audio.raw" >"$work/home/.asoundrc"
export HOME="$work/home" WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
exec {displayfd}<> <(:)
Xvfb -displayfd "$displayfd" -screen 0 800x600x24 -nolisten tcp 2>/dev/null &
server=$!
read -r -t 10 -u "$displayfd" number
export DISPLAY=":$number"

"$wine" wineboot -i >/dev/null 2>&1
key='HKCU\Software\Ostrelan\sorvaniTrial\CurrentVersion'
for value in noOpeningDialog bWindowed enable_debug_write; do
  "$wine" reg add "$key" /v "$value" /t REG_DWORD /d 1 /f >/dev/null 2>&1
done
log() { iconv -f CP932 -t UTF-8 "$work/game/sorvani.log" 2>/dev/null | tr -d '\r'; }
wait_for() {  # wait_for SECONDS COUNT TEXT: until the log holds the text that many times
  local deadline=$((SECONDS + $1))
  while ((SECONDS < deadline)); do
    (($(log | grep -cF -- "$3") >= $2)) && return 0
    sleep 0.1
  done
  echo "windows-title: the run log never held \"$3\" $2 times" >&2
  exit 1
}

(cd "$work/game" && exec "$wine" sorvani.exe >/dev/null 2>&1) &
game=$!
window=$(timeout 60 xdotool search --sync --name '^Sorvani$' | head -1)
wait_for 60 1 "[title]"
sleep 3  # the title's fade-in
xwd -id "$window" -silent | xwdtopnm 2>/dev/null | pnmtopng >docs/screenshots/title-windows.png
echo "windows-title: docs/screenshots/title-windows.png"
# The idle title hands over to the demonstration, which comes back to the title at its end.
wait_for 120 2 "[title]"

# Milliseconds of the day at the first line holding the text after the Nth holding the mark.
stamp() {  # stamp MARK N TEXT
  log | awk -v mark="$1" -v n="$2" -v text="$3" '
    index($0, mark) { seen++ }
    seen >= n && index($0, text) { split(substr($0, 2, 12), t, /[:.]/); print ((t[1] * 60 + t[2]) * 60 + t[3]) * 1000 + t[4]; exit }'
}
report() {  # report NAME FRAMES FROM_MS TO_MS
  awk -v name="$1" -v frames="$2" -v from="$3" -v to="$4" 'BEGIN {
    ms = to - from; ideal = frames * 17
    printf "windows-title: %s: %d frames in %d ms, %+.1f%% against %d ms\n", name, frames, ms, (ms - ideal) * 100 / ideal, ideal }'
}
# Each stretch is counted from the end of its scene's picture load to the next scene's tag.
report "opening logos" 618 "$(stamp "[oplogo]" 1 "[oplogo]")" "$(stamp "[oplogo]" 1 "[title]")"
report "demonstration" 1685 "$(stamp "[playgame]" 1 "画像データセットの読み込み完了")" "$(stamp "[playgame]" 1 "[title]")"
