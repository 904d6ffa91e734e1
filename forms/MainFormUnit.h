#pragma once

#include "InputGuards.h"
#include "TestFlow.h"

#include <QMainWindow>

#include <memory>

class QLabel;
class QPushButton;

namespace Ui {
class TForm1;
}

// The main window: start screen, question screen and menu. Its handlers are
// the entry points of the test flow; it carries out the flow's window effects.
class TForm1 : public QMainWindow, public TWindowEffects {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    std::unique_ptr<Ui::TForm1> ui;

    // Window effects of the test flow.
    void EnableOption(int k, bool Enabled) override;
    void ShowMostPrompt() override;
    void ShowLeastPrompt() override;
    void SetItemText(const std::vector<std::string>& Lines) override;
    void ShowQuestionScreen() override;
    void ShowStartScreen() override;
    void ShowInstruction() override;
    void ShowResults(const std::string& NS, const std::string& VD, const std::string& ND) override;
    void SetAdminChecked(bool Checked) override;
    void CloseMainWindow() override;

private slots:
    void Button1Click();
    void Button4Click();
    void N3Click();
    void N4Click();
    void N5Click();
    void N7Click();
    void MenuItemTriggered(QAction* action);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormKeyPress(QKeyEvent* event);
    QPushButton* OptionButton(int k) const;
    // The given prompt, or the one shown.
    void FocusPrompt(QLabel* prompt = nullptr);
    THeldKeys HeldKeys;
};

extern TForm1* Form1;
