#pragma once

#include <QtGlobal>

class QEvent;
class QKeyEvent;
class QMenuBar;

// Input that a person did not mean as a further step: each guard keeps a
// window from passing over what it has just brought up.

// The keys a person holds down. The window system repeats a held key as a
// release and a new press. Qt flags the repeats on Windows and Wayland; on X
// it flags them only when it finds the press already waiting behind the
// release, and the X server writes the two apart: a busy or single-core
// machine reads the press later, and both come unflagged. The X server gives
// the two the same time, which no person's new press has; so a press at the
// time its key was last released is a repeat, whatever its flag says. Each
// window notes the releases it sees, its buttons' too.
class THeldKeys {
public:
    void Released(const QKeyEvent& event);
    // Notes the event if it is a key release.
    void Note(const QEvent& event);
    // A press without a time (made by a program, not the window system) has
    // only its flag to tell.
    bool IsRepeat(const QKeyEvent& event) const;

private:
    int LastKey = 0;
    quint64 LastRelease = 0;
};

// A held Enter's auto-repeat: it must not close a dialog nor start a test that
// the first press brought up. A focused button takes Enter before its window
// does, so the windows look for it on their buttons too.
bool IsRepeatedEnter(const QKeyEvent& event, const THeldKeys& keys);

// The second press of a double click on a button. Qt delivers it as a
// double-click event, which a button takes as another click: that click would
// answer the item the first one brought up. A double click is one click.
bool IsSecondClick(const QEvent& event);

// Whether a typed key may answer the item on screen. A held key answers once:
// otherwise it would answer the next items unread. A key typed into an open
// menu is the menu's, though the menu passes on what it does not use; so is a
// key typed while a tap of Alt has armed the menu bar: the platform's menu
// loop takes the keys until Esc or a click ends it.
bool MayAnswer(const QKeyEvent& event, const QMenuBar& bar, const THeldKeys& keys);
