#!/usr/bin/env bash
# The Windows build: installs what is missing, makes the data pack natively, builds libogg and
# libvorbis for Windows from Debian's sources, cross-compiles into build-win64/ and writes
# build-win64/sorvani.exe and build-win64/sorvani-VERSION-win64.zip.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 \
  mingw-w64-x86-64-dev googletest wine wine64 zip dpkg-dev

werror=OFF
[[ "${CI:-}" == "true" ]] && werror=ON
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)

# The data pack's generator draws with cairo and pango, so it runs in the native build.
cmake -S . -B build -DSORVANI_WERROR="$werror" "${launcher[@]}" >/dev/null
cmake --build build -j2 --target sorvani_data

./scripts/windows-deps.sh build-win64/deps
cmake -S . -B build-win64 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DSORVANI_WERROR="$werror" \
  -DSORVANI_TESTS=ON -DSORVANI_NATIVE_BUILD="$PWD/build" "${launcher[@]}" >/dev/null
# Removed first, so a program left from an earlier tree cannot stand in for one this tree builds.
rm -f build-win64/sorvani.exe
cmake --build build-win64 -j2

if [[ ! -f build-win64/sorvani.exe ]]; then
  echo "build-windows: build-win64/sorvani.exe was not built (src/platform/win32/win32_main.cpp is missing)" >&2
  exit 1
fi
version=$(sed -n 's/^project(sorvani VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
package=sorvani-$version-win64
rm -rf "build-win64/$package" "build-win64/$package.zip"
mkdir "build-win64/$package"
cp build-win64/sorvani.exe build-win64/svdata01.dat build-win64/svdata02.dat build-win64/svdata03.mx \
  build-win64/svdata04.mx "build-win64/$package/"
# Notepad reads UTF-8, but the lines must end the Windows way.
sed 's/$/\r/' packaging/windows/readme.txt > "build-win64/$package/readme.txt"
(cd build-win64 && zip -qrX "$package.zip" "$package")
echo "build-windows: build-win64/sorvani.exe and build-win64/$package.zip"
