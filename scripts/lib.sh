# Shared by scripts/play and scripts/test: make sure the Debian packages are there, then configure
# and build a preset. Sourced, not run.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
JOBS="$(nproc 2>/dev/null || echo 2)"

PACKAGES=(
  cmake ninja-build g++ clang-14 pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
  libbox2d-dev libsqlite3-dev sqlite3 nlohmann-json3-dev libcurl4-openssl-dev libcli11-dev
  libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libavutil-dev
  libgtest-dev libgmock-dev libbenchmark-dev libfontconfig-dev
  dpkg-dev fakeroot file lintian appstream desktop-file-utils
  fonts-noto-color-emoji fonts-dejavu-core
)

missing_packages() {
  local p
  for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      printf '%s ' "$p"
    fi
  done
}

ensure_packages() {
  local missing
  missing="$(missing_packages)"
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: $missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    # shellcheck disable=SC2086
    apt-get install -y -q --no-install-recommends $missing
  else
    echo "Some packages are missing. Run this once, then try again:"
    echo "  sudo apt-get install -y $missing"
    exit 1
  fi
}

# warn_if_short_of_disk MIB: says so up front when the build folder or the compiler's temporary
# folder has less room than the builds will take, instead of leaving a "No space left on device"
# in the middle of a compile log.
warn_if_short_of_disk() {
  local need_mib="$1" dir free_kib
  for dir in "$ROOT" "${TMPDIR:-/tmp}"; do
    free_kib="$(df -Pk "$dir" 2>/dev/null | awk 'NR == 2 { print $4 }')"
    [ -n "$free_kib" ] || continue
    if [ "$free_kib" -lt $((need_mib * 1024)) ]; then
      echo "warning: only $((free_kib / 1024)) MiB free under $dir; the builds need about $need_mib MiB" >&2
    fi
  done
}

# build_preset NAME [targets...]
build_preset() {
  local preset="$1"
  shift
  if [ ! -f "$ROOT/build/$preset/build.ninja" ]; then
    cmake --preset "$preset" -S "$ROOT" >/dev/null
  fi
  if [ "$#" -gt 0 ]; then
    cmake --build "$ROOT/build/$preset" --parallel "$JOBS" --target "$@"
  else
    cmake --build "$ROOT/build/$preset" --parallel "$JOBS"
  fi
}
