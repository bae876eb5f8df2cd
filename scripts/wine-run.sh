#!/usr/bin/env bash
# Runs one Windows program under the 64-bit Wine loader, quietly, in the prefix WINEPREFIX names
# (default /tmp/wine-sorvani): the emulator ctest uses for the Windows build.
export WINEPREFIX=${WINEPREFIX:-/tmp/wine-sorvani}
export WINEDEBUG=${WINEDEBUG:--all}
loader=/usr/lib/wine/wine64
[[ -x "$loader" ]] || loader=wine
exec "$loader" "$@"
