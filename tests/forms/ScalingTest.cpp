// The layout at every scale of a high-DPI screen, and every text whole in
// the font that the system resolves.

#include "FormsFixture.h"

#include <QLabel>
#include <QTextDocument>
#include <QTextEdit>
#include <QtTest>

class ScalingTest : public TFormsTestCase {
    Q_OBJECT

private slots:
    // Run by CTest at several QT_SCALE_FACTOR values, and under Wine at
    // several system DPIs (SYSTEM_DPI, as Windows' display scaling sets it):
    // the layout is in device-independent pixels and everything scales
    // together, by Qt's factor times the system's DPI over 96.
    void scaledScreenKeepsTheProportions()
    {
        const qreal qtFactor = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
                                   ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
                                   : 1.0;
        const int dpi =
            qEnvironmentVariableIsSet("SYSTEM_DPI") ? qEnvironmentVariableIntValue("SYSTEM_DPI") : 96;
        const qreal factor = qtFactor * dpi / 96.0;
        QWindow* window = f->main->windowHandle();
        QCOMPARE(window->devicePixelRatio(), factor);
        QCOMPARE(f->ui().Panels->size(), QSize(476, 275));
        // What is drawn has the device's pixels: the window, its text and controls alike.
        const QPixmap drawn = f->main->grab();
        QCOMPARE(drawn.width(), qRound(f->main->width() * factor));
        QCOMPARE(f->ui().Button1->grab().size(), QSize(qRound(75 * factor), qRound(25 * factor)));
        const QRect button = f->ui().Button4->geometry();
        QCOMPARE(button, Geometry(192, 144, 75, 25));
        QCOMPARE(QFontInfo(f->ui().Label3->font()).pixelSize(), 11);
        QCOMPARE(QFontMetrics(f->ui().Label1->font()).horizontalAdvance(f->ui().Label1->text()),
                 f->ui().Label1->sizeHint().width());
    }

    // At 125 or 150 % a font engine that lays letters out at whole pixels of
    // the unscaled size (Windows' GDI: Qt 5 without DirectWrite) draws the
    // letters of the scaled font at those places, gaps inside words. The
    // font's own advances are hardly ever whole pixels of its 11 px size.
    void fractionalScaleKeepsTheFontsOwnAdvances()
    {
        const qreal factor = f->main->windowHandle()->devicePixelRatio();
        if (qFuzzyCompare(factor, qreal(qRound(factor))))
            QSKIP("a whole scale: whole pixels are the font's own there");
        const QFontMetricsF metrics(f->ui().Label3->font());
        const QString letters = "абвгдеёжзийклмнопрстуфхцчшщъыьэюяАБВГДЕЖЗИКЛМНОПРСТУФХЦЧШЩЭЮЯ";
        QStringList advances;
        int whole = 0;
        for (const QChar letter : letters) {
            const qreal advance = metrics.horizontalAdvance(letter);
            advances << QString("%1 %2").arg(letter).arg(advance);
            whole += qFuzzyCompare(advance, qreal(qRound(advance)));
        }
        QVERIFY2(whole < letters.size() / 2, QString("%1 of %2 letters advance by whole pixels at %3: %4")
                                                 .arg(whole)
                                                 .arg(letters.size())
                                                 .arg(factor)
                                                 .arg(advances.join(", "))
                                                 .toUtf8()
                                                 .constData());
    }

    void everyTextFitsWithTheResolvedFont()
    {
        const QFontInfo resolved(f->ui().Label1->font());
        qInfo("resolved font: %s, %d px; most prompt %d px", qPrintable(resolved.family()),
              resolved.pixelSize(), f->ui().Label1->width());
        QCOMPARE(resolved.pixelSize(), 11);

        // Each window as it shows: the dialogs lay out their captions then.
        auto labelsFit = [](QWidget* window) {
            for (QLabel* label : window->findChildren<QLabel*>()) {
                if (label->window() != window)
                    continue; // a dialog's, checked when it shows
                QVERIFY2(label->width() >= label->sizeHint().width(),
                         qPrintable(QString("%1: %2 px of %3")
                                        .arg(label->text())
                                        .arg(label->width())
                                        .arg(label->sizeHint().width())));
                const QRect inWindow(label->mapTo(window, QPoint(0, 0)), label->size());
                QVERIFY2(window->rect().contains(inWindow), qPrintable(label->text()));
            }
        };
        OnModal([&](QDialog* d) {
            labelsFit(d);
            ClickOk(d);
        });
        Click(f->ui().Button4);
        labelsFit(f->main.get()); // both screens have shown now

        // The question area has no scroll bars: every item must fit whole.
        QTextEdit* memo = f->ui().Memo1;
        for (int i = 0; i < QuestCount; ++i) {
            ShowQuestion(*f->main, i);
            const qreal height = memo->document()->size().height();
            QVERIFY2(height <= memo->viewport()->height(),
                     qPrintable(QString("item %1: %2 px").arg(i + 1).arg(height)));
        }
        QTextEdit* instruction = f->instr->ui->Memo1;
        instruction->document()->setTextWidth(instruction->viewport()->width());
        QVERIFY(instruction->document()->size().height() <= instruction->viewport()->height());
        QCOMPARE(instruction->document()->blockCount(), 5);
        QVERIFY(instruction->toPlainText().split('\n').at(1).endsWith("каждый "));

        for (int i = CurQuest; i < QuestCount; ++i) {
            Click(Option(0));
            if (i == QuestCount - 1)
                OnModal([&](QDialog* d) {
                    labelsFit(d);
                    ClickOk(d);
                });
            Click(Option(1));
        }
        QVERIFY(f->OnStartScreen());
    }
};

QTEST_MAIN(ScalingTest)
#include "ScalingTest.moc"
