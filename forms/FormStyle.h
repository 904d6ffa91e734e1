#pragma once

#include <QFont>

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

// The window with its frame in the middle of its screen's work area.
void CentreOnScreen(QWidget& window);
