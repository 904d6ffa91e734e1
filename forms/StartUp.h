#pragma once

// Before the first window, for the program and its window tests alike.

// Qt's own texts (context menus, key names) in Russian like the program's:
// the translation built into the program where it brings its own Qt
// (Windows), else the one of the system's Qt (Linux).
void LoadQtTranslation();
