#!/usr/bin/env bash
# Installs every Debian package the build and the tests need, skipping those
# already present. Uses sudo when not run as root. The package manager's
# output is shown only when it fails.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config git clang-format
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libcli11-dev
  libwxgtk3.2-dev libglib2.0-dev libcairo2-dev libgtk-3-dev libx11-dev
  libpng-dev libjpeg62-turbo-dev zlib1g-dev
  librsvg2-common adwaita-icon-theme
  xvfb xauth xfonts-base imagemagick
  desktop-file-utils appstream shared-mime-info libxml2-utils man-db lintian
  gettext wx3.2-i18n
)
# gettext: the translation catalogs are built (msgfmt) and checked against
# the texts of the sources (xgettext, msgcmp); wx3.2-i18n: the toolkit's own
# words in the same languages.
# clang-format: the house format, checked before every CI build.
# librsvg2-common: GTK draws parts of its theme from SVG pictures and warns
# at every start without this loader (apt leaves it out as a recommendation).
# adwaita-icon-theme: the icons of the message boxes (dialog-question and its
# siblings); libgtk-3-dev: the editor gives its message boxes those icons
# through GTK itself.

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
echo "Installing: ${missing[*]}"
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
if ! { $SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q &&
       $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"; } \
       > "$log" 2>&1; then
  cat "$log" >&2
  echo "Installing the packages failed (the package manager's output is above)." >&2
  exit 1
fi
