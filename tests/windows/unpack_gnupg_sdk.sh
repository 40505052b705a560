#!/usr/bin/env bash
# unpack_gnupg_sdk.sh DEST: Debian's GnuPG family for mingw-w64 laid out as
# an SDK for Windows ships it, each machine in a folder of its own
# (DEST/win32/include and DEST/win32/bin, DEST/win64/...), so no machine's
# parse can find the other's headers. The packages (installed by the setup,
# scripts/packages.txt) are unpacked from their .deb files: apt's cache where
# the setup left them, else the installed version fetched by apt-get download.
set -euo pipefail
dest=$1
packages=(libgpg-error-mingw-w64-dev libgcrypt-mingw-w64-dev libassuan-mingw-w64-dev
  libksba-mingw-w64-dev libnpth-mingw-w64-dev)
rm -rf "$dest"
mkdir -p "$dest/debs" "$dest/unpacked"
for package in "${packages[@]}"; do
  version=$(dpkg-query -W -f='${Version}' "$package")
  cached=/var/cache/apt/archives/${package}_${version//:/%3a}_all.deb
  if [[ -f $cached ]]; then
    cp "$cached" "$dest/debs/"
  else
    (cd "$dest/debs" && apt-get download -q "$package=$version")
  fi
done
for deb in "$dest"/debs/*.deb; do
  dpkg-deb -x "$deb" "$dest/unpacked"
done
for machine in win32:i686 win64:x86_64; do
  folder=$dest/${machine%%:*}
  mkdir -p "$folder"
  cp -r "$dest/unpacked/usr/${machine#*:}-w64-mingw32/include" "$dest/unpacked/usr/${machine#*:}-w64-mingw32/bin" "$folder/"
done
rm -rf "$dest/debs" "$dest/unpacked"
