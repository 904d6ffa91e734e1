#pragma once

#include "InputGuards.h"

#include <QDialog>

// A fixed dialog frame with only a close box, centred on the screen. It closes
// by its default button or the close box; Esc and a held Enter's repeats are
// ignored, so a stray key cannot skip what the dialog shows. Minimised, it
// comes back at once: the program waits for it.
class TModalDialog : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

    int exec() override;
    // While the dialog tells a screen reader that it has opened (Windows).
    bool TellingOpened() const
    {
        return Opening;
    }

protected:
    // After setupUi: the fixed frame, and the buttons' keys.
    void FixFrame();
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void WindowStateChanged(Qt::WindowState state);
    bool ComingBack = false;
    bool Opening = false;
    THeldKeys HeldKeys;
};
