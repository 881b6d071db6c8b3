#!/usr/bin/env bash
# Installs the Debian packages listed in scripts/packages.txt that are missing.
# Usage: install-deps.sh build|run   ("run" installs the build packages too). Quiet when nothing is missing.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
want="${1:-build}"

wanted_packages() {
  grep -v -E '^\s*(#|$)' "$here/packages.txt" | while read -r pkg use; do
    if [ "$use" = build ] || [ "$want" = run ]; then echo "$pkg"; fi
  done
}

missing=()
for pkg in $(wanted_packages); do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$pkg")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing Debian packages: ${missing[*]}" >&2
  echo "Run this script as root (or install them with apt-get) and try again." >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
