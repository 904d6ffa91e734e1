# Sourced by the portable program's tests: the Debian roots it runs in, each
# made once into the cache by scripts/debian-root.sh. None holds any Qt but the
# foreign-Qt one, which holds Debian's own.
# portable_root debian11|debian12|debian13|debian12-qt prints the root.

# What the program links to dynamically, with the data they read (keyboard
# layouts, fonts and their cache, the session bus, the accessibility bus).
# Its texts are laid out for Arial's metrics, which Liberation Sans has: the
# lines Orca reads are the ones the tests expect.
portable_libraries=(libc6 libgcc-s1 libx11-6 libx11-xcb1 libxcb1 libxcb-xkb1 libxkbcommon0 libxkbcommon-x11-0
                    libfontconfig1 libfreetype6 libdbus-1-3 zlib1g xkb-data fonts-liberation2 fonts-dejavu-core
                    fontconfig dbus at-spi2-core)
# What the tests drive and watch it with: tests/desktop/session.sh's display,
# window manager and keys, strace, the clipboard, the keyboard layout and X
# resources, screenshots, the desktop entry's validator and launcher.
portable_tools=(xvfb xdotool openbox x11-utils strace xclip x11-xkb-utils x11-xserver-utils imagemagick
                desktop-file-utils libglib2.0-bin procps xz-utils)
# GTK's settings service (dconf) needs a session bus, a virtual package
# debootstrap cannot pick by itself.
gtk_session_bus=(dbus-x11)
# tests/desktop/orca-speaks.sh: Orca, its speech server, the dummy module's sound plugin.
portable_orca=(orca speech-dispatcher speech-dispatcher-audio-plugins python3-pyatspi "${gtk_session_bus[@]}")
# Debian 12's own Qt with its GTK platform theme and a style of its own, none
# of which may get into the program.
portable_foreign_qt=(libqt6widgets6 qt6-gtk-platformtheme qt6-qpa-plugins adwaita-qt6 "${gtk_session_bus[@]}")

portable_root() {
    local packages=("${portable_libraries[@]}" "${portable_tools[@]}") suite
    case $1 in
        debian11) suite=bullseye ;;
        debian12) suite=bookworm packages+=("${portable_orca[@]}") ;;
        # Trixie's introspection data of cairo, Xlib and D-Bus, which Orca's
        # GTK needs, are virtual packages of this one.
        debian13) suite=trixie packages+=("${portable_orca[@]}" gir1.2-freedesktop) ;;
        debian12-qt) suite=bookworm packages+=("${portable_foreign_qt[@]}") ;;
        *) echo "unknown root: $1" >&2; return 2 ;;
    esac
    "$(dirname "${BASH_SOURCE[0]}")/../../scripts/debian-root.sh" "$1-portable" "$suite" "${packages[@]}" | tail -n 1
}
