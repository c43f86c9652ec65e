#!/usr/bin/env bash
# Installs the Debian 12 packages the editor is built and tested with.
# Skips apt entirely when everything is already there.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-serialport-dev qt6-qpa-plugins libqt6svg6
  libzip-dev zlib1g-dev
  libgtest-dev libbenchmark-dev
  clang libclang-rt-14-dev
  libxlsxwriter-dev python3-openpyxl poppler-utils dpkg-dev file
  shared-mime-info desktop-file-utils
)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q '^install ok installed$' || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
