#pragma once

// Before the first window, for the program and its window tests alike.

// While the application object is made, and only then: if Qt cannot start its
// platform (no display, or a display that refuses the program), the program
// says so in Russian and ends with code 1, where Qt would abort (and leave a
// core dump) with an English message. Called before the application object;
// DesktopReached() once it is made. The portable Linux program also falls
// back on the one platform it has where the desktop asks for another.
void ExitIfNoDesktop();
void DesktopReached();

// The program's exit code once its event loop has ended. Under Qt's Wayland
// platform the program ends there, without taking Qt apart: Qt 6.4.2's
// Wayland plugin now and then deadlocks as it shuts down (its two event
// threads waiting on each other), and the program, its window gone, would
// stay running. The program keeps nothing that its end would have to save.
int EndedWith(int code);

// Qt's own texts (context menus, key names) in Russian like the program's:
// the translation built into the program where it brings its own Qt
// (Windows, the portable Linux program), else the one of the system's Qt (the
// Debian package).
void LoadQtTranslation();
