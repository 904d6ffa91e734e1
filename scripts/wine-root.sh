#!/usr/bin/env bash
# The Wine the Windows tests run under: Wine 10 from Debian 13's own packages,
# in a minimal Debian 13 root made once by debootstrap and kept in the user's
# cache. Debian 12's Wine 8 loses key releases (a fresh Enter then reads as a
# held one) and serves no UI Automation tree; the build itself stays on the
# host. Prints the root on the last line of stdout.
#
# The folder is named by a key of the suite and the package list; it appears
# only complete: made in a scratch folder, stamped, then renamed into place.
# Other roots of ours in the cache are stale.
set -euo pipefail
cache=${XDG_CACHE_HOME:-$HOME/.cache}/orientation-test
suite=trixie

fail() {
    echo "wine-root: $1" >&2
    [ -n "${2:-}" ] && echo "$2" >&2
    exit 1
}

# What the tests run inside: Wine and the fonts whose metrics a Windows desktop
# has (Arial, Times New Roman, Courier New), the display, window manager, bus
# and key tools of the desktop tests, screenshots (ImageMagick's import reads
# the windows of every depth that Wine makes), and the tools that look into the
# ZIP and the MSI.
packages=(wine wine64 fonts-liberation2 fontconfig
          xvfb openbox x11-utils xdotool dbus-daemon imagemagick
          unzip msitools binutils-mingw-w64-x86-64)
# The Russian locale: Wine takes a Russian Windows' code page (1251) and user
# locale (ru-RU) from the Unix locale it runs in (made below).
packages+=(locales)
# What is made beyond the packages: 2, the Russian locale generated.
layout=2
key_text=$(printf '%s\n' "layout $layout" "suite $suite" "${packages[*]}")
key=$(printf '%s' "$key_text" | sha256sum | cut -c1-16)
dest=$cache/debian13-wine-$key

complete() { [ -f "$dest/.complete" ] && [ "$(cat "$dest/.complete")" = "$key_text" ]; }
if complete; then
    echo "$dest"
    exit 0
fi

# debootstrap is in /usr/sbin, which a user's PATH may leave out.
export PATH=$PATH:/usr/sbin:/sbin
for tool in debootstrap bwrap flock; do
    command -v "$tool" >/dev/null ||
        fail "нет программы $tool" "Установите её: scripts/setup.sh --tests (пакеты debootstrap, bubblewrap)"
done
if [ "$(id -u)" -eq 0 ]; then
    as_root=()
elif command -v sudo >/dev/null 2>&1; then
    as_root=(sudo)
else
    fail "корневую систему Debian 13 для тестов под Wine может создать только root (debootstrap), а sudo нет" \
        "Попросите администратора выполнить: env XDG_CACHE_HOME=${XDG_CACHE_HOME:-$HOME/.cache} $0
(или пропустите тесты Windows: SKIP_WINDOWS=1 ./test.sh)"
fi

# The Debian archive this machine already installs from: the URI of its entry
# for the release itself (not -updates or -security).
codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
mirror=$({ cat /etc/apt/sources.list.d/*.sources 2>/dev/null || true; } | awk -v c="$codename" '
    BEGIN { RS = "" }
    {
        uri = ""; deb = 0; ours = 0
        n = split($0, l, "\n")
        for (i = 1; i <= n; i++) {
            if (l[i] ~ /^Types:/ && l[i] ~ /[ \t]deb([ \t]|$)/) deb = 1
            if (l[i] ~ /^URIs:/) { split(l[i], u, /[ \t]+/); uri = u[2] }
            if (l[i] ~ /^Suites:/ && (" " l[i] " ") ~ (" " c " ")) ours = 1
        }
        if (deb && ours && uri != "") { print uri; exit }
    }')
if [ -z "$mirror" ]; then
    mirror=$({ cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null || true; } | awk -v c="$codename" '
        $1 != "deb" { next }
        { i = 2; if ($2 ~ /^\[/) { while ($i !~ /\]$/) i++; i++ } }
        $(i + 1) == c { print $i; exit }')
fi
[ -n "$mirror" ] || fail "не нашлось записи Debian ($codename) в /etc/apt/sources.list*, откуда брать пакеты Debian 13" \
    "Добавьте запись архива Debian (man sources.list) и запустите снова."
# Through apt's proxy, if the machine has one.
proxy=$(apt-config dump Acquire::http::Proxy 2>/dev/null | sed -n 's/^Acquire::http::Proxy "\(.*\)";$/\1/p')
[ -n "$proxy" ] && export http_proxy=$proxy

mkdir -p "$cache"
exec 9>"$cache/wine-root.lock"
if ! flock -n 9; then
    echo "wine-root: Debian 13 для тестов уже создаётся другим запуском, жду…" >&2
    flock 9
fi
if complete; then
    echo "$dest"
    exit 0
fi
# Under the lock nobody else makes one: what is left is from interrupted runs.
"${as_root[@]}" rm -rf "$cache"/debian13-make.* "$dest"

scratch=$(mktemp -d "$cache/debian13-make.XXXXXX")
log=$cache/wine-root.log
trap '"${as_root[@]}" rm -rf "$scratch"' EXIT
: >"$log"
echo "wine-root: создаю Debian 13 с Wine 10 для тестов под Wine (один раз, около минуты; журнал: $log)" >&2
start=$SECONDS
packages_csv=$(IFS=,; echo "${packages[*]}")
"${as_root[@]}" debootstrap --variant=minbase --include="$packages_csv" \
    --keyring=/usr/share/keyrings/debian-archive-keyring.gpg "$suite" "$scratch/root" "$mirror" >>"$log" 2>&1 ||
    { tail -n 20 "$log" >&2; fail "debootstrap $suite не удался (журнал: $log)" \
        "Выполните вручную, чтобы увидеть ошибку: debootstrap --variant=minbase $suite /tmp/d13 $mirror"; }
# Downloaded packages are not needed once installed; the bus wants a machine id.
"${as_root[@]}" sh -c 'rm -f "$1"/var/cache/apt/archives/*.deb && chroot "$1" dbus-uuidgen --ensure=/etc/machine-id' \
    _ "$scratch/root" >>"$log" 2>&1 || fail "не удалось дочистить корень Debian 13 (журнал: $log)"
"${as_root[@]}" sh -c 'echo "ru_RU.UTF-8 UTF-8" >"$1/etc/locale.gen" && chroot "$1" locale-gen' \
    _ "$scratch/root" >>"$log" 2>&1 || fail "не удалось создать русскую локаль в корне Debian 13 (журнал: $log)"
"${as_root[@]}" sh -c 'printf "%s" "$2" >"$1/.complete"' _ "$scratch/root" "$key_text"
"${as_root[@]}" mv "$scratch/root" "$dest"
for old in "$cache"/debian13-wine-*; do
    [ "$old" = "$dest" ] || "${as_root[@]}" rm -rf "$old"
done
echo "wine-root: готово за $((SECONDS - start)) с, $(du -sh "$dest" | cut -f1)" >&2
echo "$dest"
