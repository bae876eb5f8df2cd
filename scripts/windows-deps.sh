#!/usr/bin/env bash
# Builds libogg and libvorbis (with vorbisfile and vorbisenc) for 64-bit Windows from Debian's
# source packages into PREFIX, static only; does nothing when both are already there.
set -euo pipefail
prefix=$(realpath -m "${1:?usage: windows-deps.sh PREFIX}")
host=x86_64-w64-mingw32
if [[ -f "$prefix/lib/libogg.a" && -f "$prefix/lib/libvorbisfile.a" && -f "$prefix/lib/libvorbisenc.a" ]]; then
  exit 0
fi

sudo_cmd=()
[[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
# apt-get source needs a deb-src entry; Debian 12 images ship with none.
if ! apt-cache showsrc libogg >/dev/null 2>&1 || [[ -z "$(apt-cache showsrc libogg 2>/dev/null)" ]]; then
  echo "windows-deps: adding a deb-src entry for bookworm"
  "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/sorvani-deb-src.sources >/dev/null <<'SOURCES'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
  "${sudo_cmd[@]}" apt-get update -qq
fi

src="$prefix/src"
rm -rf "$src"
mkdir -p "$src"
cd "$src"
apt-get source -qq libogg libvorbis

export CFLAGS="-O2"
for package in libogg libvorbis; do
  dir=$(find . -maxdepth 1 -type d -name "$package-*" | head -n 1)
  echo "windows-deps: building $dir for $host"
  (
    cd "$dir"
    ./configure -q --host="$host" --prefix="$prefix" --disable-shared --enable-static \
      PKG_CONFIG_PATH="$prefix/lib/pkgconfig" PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" \
      CC="$host-gcc-posix" AR="$host-ar" RANLIB="$host-ranlib"
    make -s -j2 >/dev/null
    make -s install >/dev/null
  )
done
