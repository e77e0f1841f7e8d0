#!/usr/bin/env bash
# Installs the Debian 12 packages Marvolin needs to build, test and run.
# Only missing packages are installed; safe to run again.
set -euo pipefail
packages=(
  build-essential cmake pkg-config ninja-build ccache
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libgl-dev
  libsqlite3-dev sqlite3
  libsodium-dev libxlsxwriter-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth fonts-dejavu-core
  python3-openpyxl unrtf
  qt6-translations-l10n
  mdbtools-dev libmdb3 mdbtools
  poppler-utils
  # the report fonts: Arial and Courier New laid out in their metric twins, with a
  # fallback for Chinese and other scripts (the recorded report lay-outs rely on them)
  fonts-urw-base35 fonts-droid-fallback
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update
  $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
