#pragma once

// Before the first window, for the program and its window tests alike.

// Qt's own texts (context menus, key names) in Russian like the program's:
// Qt's translation where Qt keeps it, else the one shipped beside the program.
void LoadQtTranslation();
