#!/usr/bin/env bash
# The Windows build's own program under Wine on a private Xvfb server, worked by real key
# presses: settings put in Wine's registry, the logos skipped by a held shot, START, the first
# weapon, stage 1, a second copy that leaves at once, the pause menu back to the title, EXIT.
# Checks the exit codes, the run log's scenes and its device, sound and input lines, and that
# the title music reached the audio device.
#   scripts/windows-scenario.sh [GAME_DIR]    (default build-win64: sorvani.exe and svdata*)
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=${1:-build-win64}
wine=${WINE:-/usr/lib/wine/wine64}
wineserver=${WINESERVER:-/usr/lib/wine/wineserver}
for tool in "$wine" "$wineserver"; do
  [[ -x $tool ]] || { echo "windows-scenario: $tool is missing (package wine64)" >&2; exit 1; }
done
for tool in Xvfb xdotool iconv python3; do
  command -v "$tool" >/dev/null || { echo "windows-scenario: $tool is missing" >&2; exit 1; }
done
[[ -f $source_dir/sorvani.exe ]] || { echo "windows-scenario: no $source_dir/sorvani.exe" >&2; exit 1; }

work=$(mktemp -d /tmp/sorvani-wine-XXXXXX)
server=
game=
cleanup() {
  [[ -n $game ]] && kill "$game" 2>/dev/null
  WINEPREFIX="$work/prefix" "$wineserver" -k 2>/dev/null || true
  [[ -n $server ]] && kill "$server" 2>/dev/null
  if [[ ${KEEP_WORK:-} ]]; then echo "windows-scenario: left in $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT
fail() {
  echo "windows-scenario: FAILED: $*" >&2
  echo "--- run log:" >&2
  log >&2 || true
  echo "--- wine's output:" >&2
  tail -n 40 "$work/wine.txt" >&2 || true
  exit 1
}

mkdir -p "$work/game" "$work/home"
cp "$source_dir/sorvani.exe" "$work/game/"
cp "$source_dir"/svdata* "$work/game/"
# DirectSound needs an ALSA device; this one writes what is played to a file.
printf 'pcm.!default { type file slave.pcm "null" file "%s" format "raw" }\n' "$work/audio.raw" >"$work/home/.asoundrc"
export HOME="$work/home" WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

exec {displayfd}<> <(:)
Xvfb -displayfd "$displayfd" -screen 0 1024x768x24 -nolisten tcp 2>/dev/null &
server=$!
read -r -t 10 -u "$displayfd" number || fail "Xvfb did not start"
export DISPLAY=":$number"

"$wine" wineboot -i >>"$work/wine.txt" 2>&1 || fail "wineboot"
key='HKCU\Software\Ostrelan\sorvaniTrial\CurrentVersion'
for value in noOpeningDialog bWindowed enable_debug_write; do
  "$wine" reg add "$key" /v "$value" /t REG_DWORD /d 1 /f >>"$work/wine.txt" 2>&1 || fail "reg add $value"
done

# The run log in UTF-8, one line a line.
log() { iconv -f CP932 -t UTF-8 "$work/game/sorvani.log" 2>/dev/null | tr -d '\r'; }
# The scene tags: lines whose text after the time stamp is a bracketed tag of its own.
tags() { log | sed -n 's/^\[[0-9:.]*\] \(\[[a-z_]*\]\)$/\1/p'; }
# Reads the whole log: grep -q would stop early and fail the pipe under pipefail.
holds() { log | grep -F -- "$1" >/dev/null; }
wait_for() {  # wait_for SECONDS TEXT: until the log holds the text
  local deadline=$((SECONDS + $1))
  while ((SECONDS < deadline)); do
    holds "$2" && return 0
    sleep 0.1
  done
  return 1
}
wait_tags() {  # wait_tags SECONDS COUNT: until the log holds that many scene tags
  local deadline=$((SECONDS + $1))
  while ((SECONDS < deadline)); do
    (($(tags | wc -l) >= $2)) && return 0
    sleep 0.1
  done
  return 1
}
tap() {
  xdotool keydown "$1"; sleep 0.15
  xdotool keyup "$1"; sleep 0.15
}
# A menu counts a press only once it has faded in, which takes longer while Wine loads the
# scene's pictures: pressed again until the next scene comes, a few times at most.
press_until() {  # press_until KEY COUNT
  local try
  for try in 1 2 3 4 5 6; do
    tap "$1"
    wait_tags 3 "$2" && return 0
  done
  return 1
}

(cd "$work/game" && exec "$wine" sorvani.exe >>"$work/wine.txt" 2>&1) &
game=$!
window=$(timeout 60 xdotool search --sync --name '^Sorvani$' | head -1) || fail "no window named Sorvani"
xdotool windowfocus --sync "$window" || true

# A held shot skips the first logo at once and the second after its deaf frames.
xdotool keydown space
wait_tags 30 2 || { xdotool keyup space; fail "the title did not come"; }
xdotool keyup space
sleep 1
press_until space 3 || fail "no weapon selection"  # START
sleep 1
press_until space 4 || fail "the run did not start"  # the first weapon
wait_for 30 "ステージ1 初期化開始" || fail "stage 1 was not set up"
sleep 2

# A second copy finds the first running, brings its window forward and leaves with 0; "/d"
# makes it log from its first line, before the settings would turn the log on.
second=0
(cd "$work/game" && timeout 60 "$wine" sorvani.exe /d >>"$work/wine.txt" 2>&1) || second=$?
((second == 0)) || fail "the second copy ended with $second"
wait_for 5 "多重起動を検知しました。起動を中止します。" || fail "the second copy did not log its stop"
xdotool windowfocus --sync "$window" || true
sleep 1

# Tapped, the pause opens its menu after the fade-in; the second choice goes back to the title.
tap Escape
sleep 1.5
tap Down
press_until space 5 || fail "the pause menu did not lead back to the title"
sleep 1.5
tap Escape  # the cursor jumps to EXIT
press_until space 6 || fail "EXIT did not lead to the program's end"

status=0
deadline=$((SECONDS + 30))
while kill -0 "$game" 2>/dev/null && ((SECONDS < deadline)); do sleep 0.2; done
kill -0 "$game" 2>/dev/null && fail "the program did not end"
wait "$game" || status=$?
game=
((status == 0)) || fail "the program ended with $status"

expected=$'[oplogo]\n[title]\n[weapon_select]\n[playgame]\n[title]\n[program_exit]'
[[ $(tags) == "$expected" ]] || fail "scenes were:"$'\n'"$(tags)"
for line in "Direct3Dの初回呼び出しです" "Direct3D初期化処理終了" \
  "DirectSoundオブジェクトを作成しています" "DirectSoundとウェーブクラスの接続を試行しています" \
  "DirectInputオブジェクト作成" "DirectInputデバイス作成" "DirectInputモード設定" \
  "BGM(svdata03.mx)準備中..." "BGM開始完了" "WM_DESTROY受信" "アプリケーションを終了します"; do
  holds "$line" || fail "the run log lacks \"$line\""
done
for line in "DirectSoundオブジェクトの作成に失敗。音なしモードで起動します" \
  "DirectInputオブジェクト作成に失敗。キーボードモードで再起動"; do
  holds "$line" && fail "the run log has \"$line\""
done
python3 - "$work/audio.raw" <<'PY' || fail "no sound reached the audio device"
import sys
data = open(sys.argv[1], "rb").read()
sys.exit(0 if any(data) else 1)
PY
echo "windows-scenario: passed ($(log | wc -l) run log lines, $(stat -c %s "$work/audio.raw") bytes of audio)"
