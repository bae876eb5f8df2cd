#!/bin/sh
# Starts the installed replay tool, which flies runs with the game's data beside itself.
here=$(dirname "$(readlink -f "$0")")
exec "$here/../lib/sorvani/sorvani-replay" "$@"
