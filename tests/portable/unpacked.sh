# Run by case.sh inside a Debian root: the package (/root/package.tar.xz)
# unpacked as a user unpacks it onto the desktop, into a folder named in
# Cyrillic with spaces, then SCRIPT run on its program, named from another
# folder.
# Usage: unpacked.sh ROOT NAME SCRIPT
set -euo pipefail
root=$1 name=$2 script=$3
# Only the foreign-Qt root holds a Qt: what the program needs of Qt is in it.
if [ "$root" != debian12-qt ]; then
    qt=$(find / -xdev \( -name 'libQt5*' -o -name 'libQt6*' \) -print | sed -n 1,5p)
    [ -z "$qt" ] || { echo "the root $root holds a Qt, which the program must do without:" >&2; echo "$qt" >&2; exit 1; }
fi
desktop="/root/Рабочий стол/тест 1"
mkdir -p "$desktop" "/root/Документы"
tar -xJf /root/package.tar.xz -C "$desktop"
cd "/root/Документы"
exec bash "$script" "../Рабочий стол/тест 1/$name/orientation-test"
