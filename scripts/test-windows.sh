#!/usr/bin/env bash
# The Windows test command: the Windows build, then its tests under Wine in a fresh prefix on a
# display of their own, then the scenario of the real program when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build-windows.sh

# A stock Windows must be enough: every DLL the program imports ships with the system.
system_dlls=(advapi32 comctl32 comdlg32 d3d9 dinput dsound gdi32 imm32 kernel32 msvcrt ole32 oleaut32 shell32
  user32 version windowscodecs winmm)
imports=$(x86_64-w64-mingw32-objdump -p build-win64/sorvani.exe | sed -n 's/^[[:space:]]*DLL Name: //p')
echo "test-windows: sorvani.exe imports" $imports
for dll in $imports; do
  name=${dll,,}
  name=${name%.dll}
  if [[ " ${system_dlls[*]} " != *" $name "* ]]; then
    echo "test-windows: sorvani.exe imports $dll, which does not come with Windows" >&2
    exit 1
  fi
done

export WINEPREFIX
WINEPREFIX=$(mktemp -d /tmp/sorvani-wine-XXXXXX)
export WINEDEBUG=-all
# DirectSound needs an ALSA device: this one writes what is played to a file the sound tests read.
export HOME SORVANI_SOUND_CAPTURE
HOME=$(mktemp -d /tmp/sorvani-home-XXXXXX)
SORVANI_SOUND_CAPTURE=$HOME/sound.raw
printf 'pcm.!default { type file slave.pcm "null" file "%s" format "raw" }\n' "$SORVANI_SOUND_CAPTURE" >"$HOME/.asoundrc"
display_file=$(mktemp)
# 640x480, the game's own full-screen mode: a virtual screen offers no mode but its size.
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
xvfb=$!
cleanup() {
  /usr/lib/wine/wineserver64 -k 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$WINEPREFIX" "$HOME" "$display_file"
}
trap cleanup EXIT
for _ in $(seq 50); do
  [[ -s "$display_file" ]] && break
  sleep 0.1
done
export DISPLAY=":$(head -n 1 "$display_file")"
# One wineserver for the whole run, started first: each test process would otherwise start its own.
/usr/lib/wine/wineserver64 -p
./scripts/wine-run.sh wineboot -i
ctest --test-dir build-win64 --output-on-failure -j2 --timeout 300
ran=$(grep -ho '^\[  PASSED  \] [0-9]* test' build-win64/Testing/Temporary/LastTest.log | awk '{s += $4} END {print s + 0}')
echo "test-windows: $ran tests passed under Wine"

if [[ -x scripts/windows-scenario.sh ]]; then
  ./scripts/windows-scenario.sh
fi
