#!/usr/bin/env bash
# A minimal Debian root made once by debootstrap (--variant=minbase) from the
# Debian archive this machine installs from, kept in the user's cache. Prints
# the root on the last line of stdout.
# Usage: scripts/debian-root.sh [--lists] [--then SCRIPT] NAME SUITE [PACKAGE...]
#   NAME     the root's name in the cache (debian13-wine, debian12-plain, ...)
#   --lists  apt's package lists are fetched into it, as on an installed system
#   --then   a shell script run inside once the packages are in: what
#            debootstrap cannot do (another architecture, a locale)
#
# The folder is named by a key of the suite and what goes in; it appears only
# complete: made in a scratch folder, stamped, then renamed into place. Older
# roots of the same NAME are stale and removed, unless in use (whoever runs in
# a root holds a shared lock on its stamp, .complete); other roots are left
# alone.
set -euo pipefail
cache=${XDG_CACHE_HOME:-$HOME/.cache}/orientation-test
lists= then=
[ "${1:-}" = --lists ] && { lists=1; shift; }
[ "${1:-}" = --then ] && { then=$2; shift 2; }
name=$1 suite=$2
shift 2
packages=("$@")

fail() {
    echo "debian-root: $1" >&2
    [ -n "${2:-}" ] && echo "$2" >&2
    exit 1
}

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
[ -n "$mirror" ] || fail "не нашлось записи Debian ($codename) в /etc/apt/sources.list*, откуда брать пакеты для $name ($suite)" \
    "Добавьте запись архива Debian (man sources.list) и запустите снова."
# apt inside checks an https archive's certificate.
case $mirror in https:*) packages+=(ca-certificates) ;; esac

# Through apt's proxy, if the machine has one; the root's apt uses it too.
proxy=$(apt-config dump Acquire::http::Proxy 2>/dev/null | sed -n 's/^Acquire::http::Proxy "\(.*\)";$/\1/p')
[ -n "$proxy" ] && export http_proxy=$proxy

layout=1
key_text=$(printf '%s\n' "layout $layout" "suite $suite" "${packages[*]}" ${lists:+"lists"} ${then:+"then $then"} ${proxy:+"proxy $proxy"})
key=$(printf '%s' "$key_text" | sha256sum | cut -c1-16)
dest=$cache/$name-$key

complete() { [ -f "$dest/.complete" ] && [ "$(cat "$dest/.complete")" = "$key_text" ]; }
if complete; then
    echo "$dest"
    exit 0
fi

# debootstrap is in /usr/sbin, which a user's PATH may leave out.
export PATH=$PATH:/usr/sbin:/sbin
for tool in debootstrap flock; do
    command -v "$tool" >/dev/null ||
        fail "нет программы $tool" "Установите её: scripts/setup.sh --tests (пакет debootstrap)"
done
if [ "$(id -u)" -eq 0 ]; then
    as_root=()
elif command -v sudo >/dev/null 2>&1; then
    as_root=(sudo)
else
    fail "корневую систему Debian ($name) для тестов может создать только root (debootstrap), а sudo нет" \
        "Попросите администратора выполнить: env XDG_CACHE_HOME=${XDG_CACHE_HOME:-$HOME/.cache} $0 ${lists:+--lists }${then:+--then '$then' }$name $suite ${*}"
fi

mkdir -p "$cache"
exec 9>"$cache/$name.lock"
if ! flock -n 9; then
    echo "debian-root: $name уже создаётся другим запуском, жду…" >&2
    flock 9
fi
if complete; then
    echo "$dest"
    exit 0
fi
# Under the lock nobody else makes one: what is left is from interrupted runs.
"${as_root[@]}" rm -rf "$cache/$name".make.* "$dest"

scratch=$(mktemp -d "$cache/$name.make.XXXXXX")
log=$cache/$name.log
trap '"${as_root[@]}" rm -rf "$scratch"' EXIT
: >"$log"
echo "debian-root: создаю $name (Debian $suite) для тестов (один раз, около минуты; журнал: $log)" >&2
start=$SECONDS
include=()
[ ${#packages[@]} -eq 0 ] || include=(--include="$(IFS=,; echo "${packages[*]}")")
"${as_root[@]}" debootstrap --variant=minbase "${include[@]}" \
    --keyring=/usr/share/keyrings/debian-archive-keyring.gpg "$suite" "$scratch/root" "$mirror" >>"$log" 2>&1 ||
    { tail -n 20 "$log" >&2; fail "debootstrap $suite не удался (журнал: $log)" \
        "Выполните вручную, чтобы увидеть ошибку: debootstrap --variant=minbase $suite /tmp/$name $mirror"; }
if [ -n "$proxy" ]; then
    printf 'Acquire::http::Proxy "%s";\n' "$proxy" |
        "${as_root[@]}" tee "$scratch/root/etc/apt/apt.conf.d/00proxy" >/dev/null
fi
if [ -n "$then" ]; then
    "${as_root[@]}" chroot "$scratch/root" env DEBIAN_FRONTEND=noninteractive sh -ec "$then" >>"$log" 2>&1 ||
        { tail -n 20 "$log" >&2; fail "не удалось достроить корень $name (журнал: $log)" "Шаг: $then"; }
fi
if [ -n "$lists" ]; then
    "${as_root[@]}" chroot "$scratch/root" apt-get update -q >>"$log" 2>&1 ||
        { tail -n 20 "$log" >&2; fail "apt-get update в корне $name не удался (журнал: $log)"; }
fi
# Downloaded packages are not needed once installed; a session bus wants a
# machine id.
"${as_root[@]}" sh -c 'rm -f "$1"/var/cache/apt/archives/*.deb &&
    { [ ! -x "$1"/usr/bin/dbus-uuidgen ] || chroot "$1" dbus-uuidgen --ensure=/etc/machine-id; }' \
    _ "$scratch/root" >>"$log" 2>&1 || fail "не удалось дочистить корень $name (журнал: $log)"
"${as_root[@]}" sh -c 'printf "%s" "$2" >"$1/.complete"' _ "$scratch/root" "$key_text"
"${as_root[@]}" mv -T "$scratch/root" "$dest"
# A root that a test of another checkout still runs in (it holds a shared lock
# on the stamp) is left for a later run to remove.
for old in "$cache/$name"-*; do
    [ "$old" = "$dest" ] || [ ! -d "$old" ] || ! flock -xn "$old/.complete" true ||
        "${as_root[@]}" rm -rf "$old"
done
echo "debian-root: $name готов за $((SECONDS - start)) с, $(du -sh "$dest" | cut -f1)" >&2
echo "$dest"
