#!/bin/sh
# An icon file of PNG images as they are, one entry a size: a seventh of the
# size of the same icon as bitmaps, which the MSI holds uncompressed. Windows
# Vista and later draw PNG entries at every size.
# Usage: png-icon.sh OUTPUT SIZE=PNG...
set -eu
out=$1
shift
# le16 N, le32 N: N as little-endian bytes.
le16() { printf "\\$(printf %03o $(($1 & 255)))\\$(printf %03o $(($1 >> 8 & 255)))"; }
le32() { le16 $(($1 & 65535)); le16 $(($1 >> 16 & 65535)); }
{
    le16 0; le16 1; le16 $#          # reserved, type icon, the count
    offset=$((6 + 16 * $#))
    for entry; do
        size=${entry%%=*} png=${entry#*=}
        bytes=$(wc -c <"$png")
        # Width and height: 0 stands for 256.
        le16 $((size % 256 | size % 256 << 8))
        le16 0                         # no palette, reserved
        le16 1; le16 32                # planes, bits per pixel
        le32 "$bytes"; le32 "$offset"
        offset=$((offset + bytes))
    done
    for entry; do cat "${entry#*=}"; done
} >"$out.part"
mv "$out.part" "$out"
