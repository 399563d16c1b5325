# Installs the Debian packages Tremora needs to build, test and run; sourced by ./run and ./test.
TREMORA_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-charts-dev qt6-serialport-dev qt6-svg-dev qt6-tools-dev qt6-qpa-plugins libqt6opengl6-dev qt6-base-private-dev
  qt6-l10n-tools qt6-translations-l10n locales-all
  libgl-dev libxkbcommon-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libftdi1-dev
  libqt6sql6-sqlite libqt6sql6-psql postgresql libpq-dev libxlsxwriter-dev libsqlite3-dev
  clang libclang-rt-14-dev
  xvfb xauth fonts-dejavu-core fonts-liberation2 poppler-utils xdg-utils desktop-file-utils
  dbus-daemon dbus-bin at-spi2-core python3-pyatspi
  lintian appstream file strace
  libreoffice-calc-nogui python3-openpyxl qpdf
  python3-jsonschema bash-completion
)

tremora_install_packages() {
  local missing=()
  local p
  for p in "${TREMORA_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  echo "Installing: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
  fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
