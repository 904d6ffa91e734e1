#!/usr/bin/env bash
# Installs the Debian packages the build needs, and only those that are missing.
# Usage: scripts/setup.sh [--tests | --package]
#   --tests    also what the tests use: a virtual display, xdotool, strace, a
#              session bus, the desktop-entry and AppStream validators, Orca
#   --package  also what building the Debian package needs
#   --bench    also what the benchmarks need
set -euo pipefail

packages=(cmake g++ make qt6-base-dev libgtest-dev libgmock-dev fonts-liberation2 fontconfig)
# Qt's own texts in Russian (context menus, key names), at run time.
packages+=(qt6-translations-l10n)
# The screen reader test: Orca, its speech server and the accessibility bus,
# under a window manager.
screen_reader=(orca speech-dispatcher speech-dispatcher-audio-plugins at-spi2-core python3-pyatspi openbox procps)
case "${1:-}" in
    --tests) packages+=(xvfb xauth xdotool strace dbus-daemon desktop-file-utils appstream "${screen_reader[@]}") ;;
    --package) packages+=(dpkg-dev) ;;
    --bench) packages+=(xvfb xauth dbus-daemon libbenchmark-dev pkg-config libxcb1-dev libxcb-damage0-dev) ;;
esac
# Tests on a real window manager (openbox), and of the Debian package (lintian).
if [ "${1:-}" = --tests ]; then
    packages+=(openbox x11-utils lintian dpkg-dev)
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

if ! command -v apt-get >/dev/null 2>&1; then
    echo "Не найден apt-get: эта система не Debian/Ubuntu." >&2
    echo "Установите вручную: ${missing[*]}" >&2
    exit 1
fi

if [ "$(id -u)" -eq 0 ]; then
    as_root=()
elif command -v sudo >/dev/null 2>&1; then
    as_root=(sudo)
else
    echo "Нужны пакеты: ${missing[*]}" >&2
    echo "Установить их может только администратор (root), а sudo на этой машине нет." >&2
    echo "Попросите администратора выполнить:" >&2
    echo "  apt-get update && apt-get install -y ${missing[*]}" >&2
    exit 1
fi

echo "Устанавливаю недостающие пакеты: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
if ! "${as_root[@]}" apt-get update -q || ! "${as_root[@]}" apt-get install -y -q "${missing[@]}"; then
    echo "Не удалось установить: ${missing[*]}" >&2
    echo "Проверьте доступ к репозиторию пакетов и права администратора, затем выполните:" >&2
    echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
    exit 1
fi
