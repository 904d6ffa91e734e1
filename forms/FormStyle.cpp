#include "FormStyle.h"

#include "QtCompat.h"

#include <algorithm>

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTextEdit>

QFont FormFont()
{
#ifdef Q_OS_WIN
    // Windows' own "MS Sans Serif" is a bitmap font of a few sizes, which does
    // not scale with the screen: its outline twin of the same metrics does.
    static const QStringList families{"Microsoft Sans Serif", "Arial", "Liberation Sans", "Arimo"};
#else
    static const QStringList families{"MS Sans Serif", "Microsoft Sans Serif", "Arial", "Liberation Sans",
                                      "Arimo"};
#endif
    QFont font;
    // Naming only a family the system has spares the font matcher's search for
    // substitutes of the missing ones, a tenth of the start-up.
    const auto present = std::find_if(families.begin(), families.end(), HasFontFamily);
    if (present != families.end())
        font.setFamily(*present);
    else
        font.setFamilies(families);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}

namespace {

// Where a screen's scale is fractional (125 %, 150 %), Qt 6.4 draws a text
// area's caret as a line of at least one device pixel, whatever its width.
// The text area paints its text as QTextEdit does, the selection too, but
// never the caret: the keys still move it, and screen readers follow it.
class TNoCaretDrawn : public QObject {
public:
    explicit TNoCaretDrawn(QTextEdit& memo) : QObject(&memo), memo(memo)
    {
        memo.viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        const QPoint scrolled(memo.horizontalScrollBar()->value(), memo.verticalScrollBar()->value());
        QAbstractTextDocumentLayout::PaintContext context; // its cursor position: none
        context.palette = memo.palette();
        context.clip = static_cast<QPaintEvent*>(event)->rect().translated(scrolled);
        if (const QTextCursor cursor = memo.textCursor(); cursor.hasSelection()) {
            const auto group = memo.hasFocus() ? QPalette::Active : QPalette::Inactive;
            QAbstractTextDocumentLayout::Selection selection{cursor, {}};
            selection.format.setBackground(context.palette.brush(group, QPalette::Highlight));
            selection.format.setForeground(context.palette.brush(group, QPalette::HighlightedText));
            context.selections << selection;
        }
        QPainter painter(memo.viewport());
        painter.translate(-scrolled);
        painter.setClipRect(context.clip);
        memo.document()->documentLayout()->draw(&painter, context);
        return true;
    }

private:
    QTextEdit& memo;
};

} // namespace

void PlainTextLook(QTextEdit& memo)
{
    memo.viewport()->setAutoFillBackground(false);
    memo.document()->setDocumentMargin(2);
    // A keyboard caret lets a screen reader read the text line by line with
    // the arrow keys; it is not drawn, so the text looks as it did.
    memo.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    new TNoCaretDrawn(memo);
}

void SizeLabelsToText(QWidget& form)
{
    for (QLabel* label : form.findChildren<QLabel*>())
        label->adjustSize();
}

namespace {

bool FrameKnown(const QWidget& window)
{
    return window.frameGeometry() != window.geometry();
}

// The frame is known once the platform window exists (as it shows), and under
// an X11 window manager only once that has framed it: the first centring could
// not count it. Centres once more as soon as it is known, before the window is
// drawn.
class TCentreWhenFramed : public QObject {
public:
    explicit TCentreWhenFramed(QWidget& window) : QObject(&window)
    {
        setObjectName(Name);
        window.installEventFilter(this);
    }
    static constexpr const char* Name = "centre when framed";

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = static_cast<QWidget*>(watched);
        if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && FrameKnown(*window)) {
            window->removeEventFilter(this);
            deleteLater();
            CentreOnScreen(*window);
        }
        return false;
    }
};

} // namespace

void CentreOnScreen(QWidget& window)
{
    const QScreen* screen = window.screen();
    if (!screen)
        return;
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
    if (!FrameKnown(window) &&
        !window.findChild<QObject*>(TCentreWhenFramed::Name, Qt::FindDirectChildrenOnly))
        new TCentreWhenFramed(window);
}
