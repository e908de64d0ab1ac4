#!/usr/bin/env bash
# Installs the Debian packages the project needs, and only those that are missing.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential cmake ninja-build pkg-config python3
  # Qt 5 widgets and tests, Qt's Chinese translations
  qtbase5-dev qtbase5-dev-tools qttranslations5-l10n
  # 3D engine with the GL3Plus render system and the STBI codec
  libogre-1.12-dev
  # XML, zip, compression, digests, DXF, HTTP
  librapidxml-dev libminizip-dev zlib1g-dev libssl-dev libdxflib-dev libcurl4-openssl-dev
  # floors cut into triangles (CGAL's constrained Delaunay triangulation)
  libcgal-dev
  # the stand-in web service: HTTP server and QR codes
  libcpp-httplib-dev libqrencode-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # the fuzz targets: clang with libFuzzer and the sanitizer runtimes
  clang libclang-rt-14-dev
  # FBX import: a second reader for the tests and the benchmark's baseline, and real models
  libassimp-dev assimp-testmodels
  # headless display with Mesa's software GL
  xvfb xauth libgl1-mesa-dri libglx-mesa0 libegl-mesa0
  # the start-up test finds the program's window and takes its picture
  x11-utils imagemagick
  # the running-program test clicks the program's buttons through the X server, as a
  # pointer would (XTest), under a real window manager
  libx11-dev libxtst-dev openbox
  # a CJK font for the Chinese user texts
  fonts-wqy-microhei
  # makes the DXF test drawings
  python3-ezdxf
  # locale data: tests read and write numbers under a decimal-comma locale too
  locales
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The decimal-comma locale the number-text tests run under.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO sed -i 's/^# *\(de_DE\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^de_DE\.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  $SUDO locale-gen
fi
