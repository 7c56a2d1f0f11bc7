#!/usr/bin/env bash
# Installs the built library into a scratch prefix and builds and runs the outside program
# against it, once with the CMake package and once with pkg-config.
set -euo pipefail
build_dir=$1
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/krd-outside.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
cmake --install "$build_dir" --prefix "$scratch/usr" > /dev/null
cmake -S "$here" -B "$scratch/build" -G Ninja -DCMAKE_PREFIX_PATH="$scratch/usr" > /dev/null
cmake --build "$scratch/build" > /dev/null
libdir=$(dirname "$(find "$scratch/usr" -name 'libkrd.so.1' | head -n 1)")
LD_LIBRARY_PATH="$libdir" "$scratch/build/outside"
# pkg-config: the .pc file names the install prefix it was configured with, so point it here.
PKG_CONFIG_PATH="$libdir/pkgconfig" pkg-config --define-variable=prefix="$scratch/usr" \
  --cflags --libs krd > "$scratch/flags"
g++ -std=c++20 "$here/main.cpp" -o "$scratch/outside-pc" $(cat "$scratch/flags")
LD_LIBRARY_PATH="$libdir" "$scratch/outside-pc"
