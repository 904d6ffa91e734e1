# Sourced by scripts/windows-qt.sh and scripts/linux-qt.sh: what every static
# Qt of ours leaves out, and the licence texts it installs.
#
# Static libraries, linked into the one program file with its platform
# plugin (and on Windows the Vista style): the program runs from any folder, alone. Built
# for size (-Os, each function and datum in its own section, for the
# program's link to drop what it does not reach) and as small as the program
# and its tests need: Core, Gui, Widgets, Test. The groups of features
# configured out, and why each may go:
# - other modules and platforms: no network, SQL, D-Bus, printing, XML, OpenGL
#   or Vulkan; the offscreen platform is Linux's, for the window suites there.
# - Core: no processes, shared memory, semaphores, file watching, command
#   line parsing, time zones (local time comes from Windows all the same),
#   calendars other than the Gregorian, MIME database, XML streams, item
#   proxies: nothing in the program or Qt's widgets it shows calls them.
# - Gui: no image formats but PNG, BMP and XPM (Qt's own icons, the
#   clipboard), no pictures, movies, PDF, Markdown or ODF text, no tray icon,
#   session manager, undo stacks or "What's this";
#   FreeType's engine goes, the DirectWrite and GDI ones draw on Windows;
#   HarfBuzz stays (it shapes every line, as today). Tablets: Debian's
#   tarball lacks the wintab header.
# - Widgets: the windows use a main window with its menu bar, menus, labels,
#   buttons, text edits (with their context menu and scroll bars), a stacked
#   widget and dialogs. Gone: the widgets and dialogs nothing of ours nor the
#   Vista style names (the item widgets, tree and list ones, column views,
#   completers, spin boxes of dates, calendars, text browser, splash screen,
#   LCD, tool box, dock widgets, MDI, status bar, progress bar and dialog,
#   dial, scroller, graphics view and effects, file, colour, font and error
#   dialogs, wizards, splitter), style sheets, and the Fusion style (the Vista
#   style is the one drawn; Qt's plain Windows style stays beneath it, as it
#   must). What the Vista style or Qt's own sources include or name whatever
#   the features say stays: item, table and tree views, tab bars and
#   widgets, spin and combo boxes, tool bars, the input and message boxes,
#   sliders (scroll bars are built on them), drag and drop.
# What stays that a screen reader needs: accessibility, with the Windows
# platform's UI Automation bridge; tooltips (the menu item's description);
# the clipboard (Ctrl+C in the results); translations.
# Qt 6's names of the features both Qts leave out.
features_off=(network sql concurrent xml vulkan tabletevent
              process sharedmemory systemsemaphore filesystemwatcher commandlineparser timezone
              jalalicalendar islamiccivilcalendar hijricalendar mimetype_database xmlstream xmlstreamreader
              xmlstreamwriter proxymodel sortfilterproxymodel identityproxymodel transposeproxymodel
              concatenatetablesproxymodel stringlistmodel
              imageformat_ppm imageformat_xbm imageformat_jpeg gif ico picture movie pdf
              textmarkdownreader textmarkdownwriter textodfwriter systemtrayicon
              sessionmanager undocommand undostack undogroup whatsthis raster_64bit
              style_fusion style_stylesheet treewidget listwidget tablewidget
              columnview datawidgetmapper completer fscompleter undoview
              fontcombobox commandlinkbutton datetimeedit calendarwidget textbrowser
              splashscreen lcdnumber toolbox dockwidget mdiarea
              statusbar statustip sizegrip progressbar dial scroller graphicsview
              graphicseffect syntaxhighlighter keysequenceedit colordialog filedialog fontdialog
              progressdialog errormessage wizard splitter)

# collect_qt_licences SOURCE PREFIX: into PREFIX/share/licenses/qt, the
# licence texts of what a program linked to the Qt contains: Qt's, and those
# of the libraries it bundles (their notices go with every binary copy).
collect_qt_licences() {
    local licences=$2/share/licenses/qt dir name f
    mkdir -p "$licences"
    if [ -d "$1/LICENSES" ]; then
        cp "$1/LICENSES/LGPL-3.0-only.txt" "$1/LICENSES/GPL-3.0-only.txt" "$licences/"
    else
        cp "$1/LICENSE.LGPL3" "$licences/LGPL-3.0-only.txt"
        cp "$1/LICENSE.GPL3" "$licences/GPL-3.0-only.txt"
    fi
    for dir in "$1"/src/3rdparty/*/; do
        name=$(basename "$dir")
        case $name in android | gradle | wasm | xcb | forkfd | dbus-ifaces) continue ;; esac
        for f in "$dir"*; do
            case $(basename "$f") in LICEN[CS]E* | COPYING* | COPYRIGHT* | *-LICENSE* | *_LICENSE* | *-license.txt)
                mkdir -p "$licences/$name" && cp "$f" "$licences/$name/" ;;
            esac
        done
    done
}
