// The windows as they are designed: the places and sizes of their controls,
// their captions and texts, the menu, and Qt's own texts in Russian.

#include "FormsFixture.h"

#include <QAccessible>
#include <QLabel>
#include <QMenu>
#include <QtTest>

class LayoutTest : public TFormsTestCase {
    Q_OBJECT

    // The captions of the standard menu a right click opens on `target`; Esc closes it.
    static QStringList ContextMenuTexts(QWidget* target)
    {
        QWidget* window = target->window();
        QTest::mouseClick(window->windowHandle(), Qt::RightButton, {},
                          target->mapTo(window, target->rect().center()));
        if (!QTest::qWaitFor([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }))
            return {};
        QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QStringList texts;
        for (QAction* a : menu->actions())
            if (!a->isSeparator())
                texts << a->text();
        Type(Qt::Key_Escape);
        return texts;
    }

private slots:
    void startsOnTheStartScreen()
    {
        const Ui::TForm1& ui = f->ui();
        QCOMPARE(f->main->windowTitle(), QString("Тест по методике Смекала-Кучера"));
        QVERIFY(f->OnStartScreen());
        QVERIFY(ui.Button4->isVisible());
        QVERIFY(ui.Button4->isDefault());
        QVERIFY(!ui.Button1->isVisible());
        QVERIFY(!ui.Label2->isVisibleTo(ui.Panel1));
        QVERIFY(ui.Label1->isVisibleTo(ui.Panel1));
        for (int k = 0; k < 3; ++k) {
            QVERIFY(Option(k)->isEnabled());
            QCOMPARE(Option(k)->property("Tag").toInt(), k);
        }
        QVERIFY(f->ItemText().isEmpty());
        QVERIFY(!ui.N7->isChecked());
        QCOMPARE(ui.Panels->size(), QSize(476, 275));
        QCOMPARE(f->main->centralWidget(), ui.Panels);
    }

    void layoutIsTheDesignedOne()
    {
        const Ui::TForm1& ui = f->ui();
        QCOMPARE(ui.Memo1->geometry(), Geometry(56, 64, 353, 161));
        QCOMPARE(ui.Button1->geometry(), Geometry(104, 240, 75, 25));
        QCOMPARE(ui.Button2->geometry(), Geometry(192, 240, 75, 25));
        QCOMPARE(ui.Button3->geometry(), Geometry(280, 240, 75, 25));
        QCOMPARE(ui.Button4->geometry(), Geometry(192, 144, 75, 25));
        QCOMPARE(ui.Label1->pos(), QPoint(16, 16));
        QCOMPARE(ui.Label2->pos(), QPoint(16, 16));
        QCOMPARE(ui.Label3->pos(), QPoint(104, 104));
        QCOMPARE(f->instr->size(), QSize(408, 187));
        QCOMPARE(f->results->size(), QSize(372, 226));
        QCOMPARE(f->instr->windowTitle(), QString("Инструкция"));
        QCOMPARE(f->results->windowTitle(), QString("Результаты теста"));
        QCOMPARE(f->instr->ui->Button1->geometry(), Geometry(168, 152, 75, 25));
        QCOMPARE(f->results->ui->Button1->geometry(), Geometry(144, 176, 75, 25));
        QCOMPARE(f->results->ui->Label4->pos(), QPoint(296, 40));
        QCOMPARE(f->results->ui->Label6->pos(), QPoint(296, 120));
        for (QDialog* d : {static_cast<QDialog*>(f->instr), static_cast<QDialog*>(f->results)}) {
            QCOMPARE(d->minimumSize(), d->maximumSize());
            const Qt::WindowFlags flags = d->windowFlags();
            QVERIFY(flags & Qt::WindowCloseButtonHint);
            QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                               Qt::WindowContextHelpButtonHint)));
        }
    }

    void menuHasTheDesignedItems()
    {
        const Ui::TForm1& ui = f->ui();
        QCOMPARE(ui.N1->title(), QString("&Файл"));
        QCOMPARE(ui.N2->title(), QString("&Тест"));
        QCOMPARE(ui.N1->actions(), (QList<QAction*>{ui.N3}));
        QCOMPARE(ui.N2->actions(), (QList<QAction*>{ui.N4, ui.N5, ui.N6, ui.N7}));
        QCOMPARE(ui.N3->text(), QString("&Выход"));
        QCOMPARE(ui.N4->text(), QString("&Начать тестирование"));
        QCOMPARE(ui.N5->text(), QString("&Показать инструкцию"));
        QVERIFY(ui.N6->isSeparator());
        QCOMPARE(ui.N7->text(), QString("Режим администратора"));
        QVERIFY(ui.N7->isCheckable());
    }

    void resizedWindowKeepsTheControlsInPlace()
    {
        const QRect button = f->ui().Button4->geometry();
        f->main->resize(900, 700);
        QTRY_COMPARE(f->ui().Panels->geometry(), f->main->centralWidget()->geometry());
        QCOMPARE(f->ui().Panels->width(), 900);
        QCOMPARE(f->ui().Panel2->size(), f->ui().Panels->size());
        QCOMPARE(f->ui().Button4->geometry(), button);
        f->main->resize(100, 100);
        QVERIFY(f->ui().Panels->width() >= 476); // never smaller than its contents
    }

    void qtsOwnTextsAreRussian()
    {
        // The standard menu of a read-only text, its key names included.
        const QStringList standard{"&Копировать\tCtrl+C", "Выделить всё\tCtrl+A"};
        QStringList inInstruction;
        OnModal([&](QDialog* d) {
            inInstruction = ContextMenuTexts(f->instr->ui->Memo1);
            ClickOk(d);
        });
        Click(f->ui().Button4);
        QCOMPARE(inInstruction, standard);
        QCOMPARE(ContextMenuTexts(f->ui().Memo1), standard);
        QVERIFY(!QApplication::activePopupWidget());
        // What a screen reader says it can do with a button.
        QAccessibleActionInterface* actions =
            QAccessible::queryAccessibleInterface(Option(0))->actionInterface();
        QCOMPARE(actions->localizedActionName(QAccessibleActionInterface::pressAction()), QString("Нажать"));
    }

    void everyCaptionIsTheDesignedText_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("control"); // empty: the window's title
        QTest::addColumn<QString>("text");
        const QString main = "TForm1", instr = "TForm2", results = "TResultForm";
        QTest::newRow("main window") << main << ""
                                     << "Тест по методике Смекала-Кучера";
        QTest::newRow("most prompt")
            << main << "Label1"
            << "Выберите вариант ответа, который в большей степени отражает вашу точку зрения";
        QTest::newRow("least prompt")
            << main << "Label2"
            << "Выберите вариант ответа, который в меньшей степени отражает вашу точку зрения";
        QTest::newRow("start prompt") << main << "Label3"
                                      << "Для начала тестирования нажмите кнопку \"Тест\"";
        QTest::newRow("option а") << main << "Button1"
                                  << "а";
        QTest::newRow("option б") << main << "Button2"
                                  << "б";
        QTest::newRow("option в") << main << "Button3"
                                  << "в";
        QTest::newRow("start button") << main << "Button4"
                                      << "Тест";
        QTest::newRow("instruction") << instr << ""
                                     << "Инструкция";
        QTest::newRow("instruction heading") << instr << "Label1"
                                             << "Перед началом работы внимательно прочитайте инструкцию:";
        QTest::newRow("instruction Ок") << instr << "Button1"
                                        << "Ок";
        QTest::newRow("results") << results << ""
                                 << "Результаты теста";
        QTest::newRow("НС caption") << results << "Label1"
                                    << "Шкала направленности на себя (НС)";
        QTest::newRow("ВД caption") << results << "Label2"
                                    << "Шкала направленности на взаимодействие (ВД)";
        QTest::newRow("НД caption") << results << "Label3"
                                    << "Шкала направленности на дело (НД)";
        QTest::newRow("НС score before a test") << results << "Label4"
                                                << "Label4";
        QTest::newRow("ВД score before a test") << results << "Label5"
                                                << "Label5";
        QTest::newRow("НД score before a test") << results << "Label6"
                                                << "Label6";
        QTest::newRow("results Ок") << results << "Button1"
                                    << "Ок";
    }

    void everyCaptionIsTheDesignedText()
    {
        QFETCH(QString, window);
        QFETCH(QString, control);
        QFETCH(QString, text);
        QWidget* windows[] = {f->main.get(), f->instr, f->results};
        QWidget* w = *std::find_if(std::begin(windows), std::end(windows),
                                   [&](QWidget* x) { return x->metaObject()->className() == window; });
        if (control.isEmpty()) {
            QCOMPARE(w->windowTitle(), text);
            return;
        }
        QWidget* c = w->findChild<QWidget*>(control);
        QVERIFY(c);
        if (auto* label = qobject_cast<QLabel*>(c))
            QCOMPARE(label->text(), text);
        else
            QCOMPARE(qobject_cast<QAbstractButton*>(c)->text(), text);
    }

    void instructionHasItsFiveLinesExactly()
    {
        QCOMPARE(f->instr->ui->Memo1->toPlainText().split('\n'),
                 (QStringList{"Вам предлагается ответить на 30 вопросов. В каждом вопросе имеется",
                              "3 варианта ответа, обозначенных буквами \"а, б, в\". Отвечая на каждый ",
                              "вопрос, вначале выберите тот вариант ответа, который в большей мере ",
                              "отражает Вашу точку зрения. После этого выберите вариант ответа,",
                              "который в меньшей мере соответствует Вашему мнению."}));
    }
};

QTEST_MAIN(LayoutTest)
#include "LayoutTest.moc"
