#!/usr/bin/env bash
# Installs the Debian packages the suite needs to build, test and run, when
# any of them is missing. Usage: scripts/deps.sh [extra package...]
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  qt6-webengine-dev qt6-translations-l10n libgif-dev
  libzip-dev libsqlite3-dev sqlite3
  libgtest-dev libgmock-dev
  catdoc poppler-utils
  zip unzip
  fortunes-ru
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
