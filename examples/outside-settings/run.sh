#!/usr/bin/env bash
# Installs the built library into a scratch prefix, builds the settings program against the
# CMake package and runs it.
set -euo pipefail
build_dir=$1
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/krd-outside-settings.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
cmake --install "$build_dir" --prefix "$scratch/usr" > /dev/null
cmake -S "$here" -B "$scratch/build" -G Ninja -DCMAKE_PREFIX_PATH="$scratch/usr" > /dev/null
cmake --build "$scratch/build" > /dev/null
libdir=$(dirname "$(find "$scratch/usr" -name 'libkrd.so.1' | head -n 1)")
LD_LIBRARY_PATH="$libdir" "$scratch/build/outside-settings"
