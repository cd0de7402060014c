#!/usr/bin/env bash
# Fails when one of the given libraries loads Qt Widgets (directly or
# through what it links).
set -euo pipefail
[ $# -gt 0 ] || { echo "no library given"; exit 1; }
for lib in "$@"; do
  deps=$(ldd "$lib")
  if grep -q libQt6Widgets <<<"$deps"; then
    echo "$lib loads Qt Widgets"
    exit 1
  fi
done
echo "$# libraries load no Qt Widgets"
