#pragma once

#include <QFont>

class QKeyEvent;
class QTextEdit;
class QWidget;

// "MS Sans Serif" 8 pt (11 px), or the first metric-compatible sans the
// system has, so captions keep the widths the layout was made for.
QFont FormFont();

// A read-only text area that reads as plain text on its window, with a
// keyboard caret for screen readers.
void PlainTextLook(QTextEdit& memo);

// Labels take the size of their text, so no caption is cut.
void SizeLabelsToText(QWidget& form);

void CentreOnScreen(QWidget& window);

// A held Enter's auto-repeat: it must not close a dialog nor start a test
// that the first press brought up.
bool IsRepeatedEnter(const QKeyEvent& event);

// Qt's own texts (context menus, key names) in Russian like the program's:
// Qt's translation where Qt keeps it, else the one shipped beside the program.
void LoadQtTranslation();
