#pragma once

class QEvent;
class QKeyEvent;
class QMenuBar;

// Input that a person did not mean as a further step: each guard keeps a
// window from passing over what it has just brought up.

// A held Enter's auto-repeat: it must not close a dialog nor start a test that
// the first press brought up. A focused button takes Enter before its window
// does, so the windows look for it on their buttons too.
bool IsRepeatedEnter(const QKeyEvent& event);

// The second press of a double click on a button. Qt delivers it as a
// double-click event, which a button takes as another click: that click would
// answer the item the first one brought up. A double click is one click.
bool IsSecondClick(const QEvent& event);

// Whether a typed key may answer the item on screen. A held key answers once:
// otherwise it would answer the next items unread. A key typed into an open
// menu is the menu's, though the menu passes on what it does not use; so is a
// key typed while a tap of Alt has armed the menu bar: the platform's menu
// loop takes the keys until Esc or a click ends it.
bool MayAnswer(const QKeyEvent& event, const QMenuBar& bar);
