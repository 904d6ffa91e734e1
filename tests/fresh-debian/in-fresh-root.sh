#!/usr/bin/env bash
# Runs a command as root in a fresh view of a Debian root: the LAYERS (folders,
# colon-separated, the top first) under an overlay whose changes go to
# UPPER/fs, apt's download folder over ARCHIVES (new files go to UPPER/debs,
# the shared cache itself stays as it is), the clone at /root/orientation-test,
# a /tmp of its own on the host's disk (UPPER/tmp: an overlay's upper folder,
# such as a Wine prefix's changes, cannot be on the root's own overlay), the
# host's X sockets, name server and trusted certificates. Its own mount and PID
# namespaces: the mounts and whatever the command starts end with it, however
# it ends.
# Usage (as root): in-fresh-root.sh [--bind DIR AT]... LAYERS UPPER ARCHIVES CLONE CMD...
#   --bind DIR AT  also the host's DIR (or file), at AT inside
set -euo pipefail
binds=()
while [ "${1:-}" = --bind ]; do
    binds+=("$2" "$3")
    shift 3
done
layers=$1 upper=$2 archives=$3 clone=$4
shift 4
mkdir -p "$upper"/{fs,fs-work,debs,debs-work,merged,tmp}
chmod 1777 "$upper/tmp"
exec unshare --mount --propagation private --pid --fork --kill-child -- bash -c '
    set -euo pipefail
    layers=$1 upper=$2 archives=$3 clone=$4 binds=$5
    shift 5
    m=$upper/merged
    mount -t overlay overlay -o "lowerdir=$layers,upperdir=$upper/fs,workdir=$upper/fs-work" "$m"
    mount -t overlay overlay -o "lowerdir=$archives,upperdir=$upper/debs,workdir=$upper/debs-work" \
        "$m/var/cache/apt/archives"
    mount --bind "$upper/tmp" "$m/tmp"
    mkdir -p "$m/root/orientation-test" "$m/tmp/.X11-unix"
    mount --bind "$clone" "$m/root/orientation-test"
    for ((i = 0; i < binds; i++)); do
        if [ -d "$1" ]; then
            mkdir -p "$m/$2"
        else
            mkdir -p "$(dirname "$m/$2")" && touch "$m/$2"
        fi
        mount --bind "$1" "$m/$2"
        shift 2
    done
    mount --bind /tmp/.X11-unix "$m/tmp/.X11-unix"
    mount --rbind /dev "$m/dev"
    mount -t proc proc "$m/proc"
    mount --bind /etc/resolv.conf "$m/etc/resolv.conf"
    # The certificates the host trusts, as its name server: behind a proxy
    # that signs with an authority of its own, npm inside trusts what the
    # host does (Node adds them to its own; apt fetches as the host does):
    # the system'"'"'s and those the host'"'"'s Node is given besides (as inside
    # such a root, where a root of its own trusts them in turn).
    host_ca=
    if [ -f /etc/ssl/certs/ca-certificates.crt ]; then
        host_ca=/run/host-ca-certificates.crt
        cat /etc/ssl/certs/ca-certificates.crt ${NODE_EXTRA_CA_CERTS:+"$NODE_EXTRA_CA_CERTS"} >"$upper/host-ca.crt"
        mkdir -p "$m/run" && touch "$m$host_ca"
        mount --bind "$upper/host-ca.crt" "$m$host_ca"
        mount -o remount,bind,ro "$m$host_ca"
    fi
    exec chroot "$m" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        HOME=/root LANG=C.UTF-8 ${DISPLAY:+DISPLAY="$DISPLAY"} ${host_ca:+NODE_EXTRA_CA_CERTS="$host_ca"} \
        bash -c "cd /root/orientation-test && exec \"\$@\"" _ "$@"
' _ "$layers" "$upper" "$archives" "$clone" $((${#binds[@]} / 2)) "${binds[@]}" "$@"
