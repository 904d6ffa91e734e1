#pragma once

#include "ModalDialog.h"

#include <array>
#include <memory>
#include <utility>

class QLabel;

namespace Ui {
class TResultForm;
}

// The result dialog: the three scale scores of the last test.
class TResultForm : public TModalDialog {
    Q_OBJECT
public:
    explicit TResultForm(QWidget* parent = nullptr);
    ~TResultForm() override;

    void SetScores(const QString& NS, const QString& VD, const QString& ND);

    std::unique_ptr<Ui::TResultForm> ui;

private:
    // "caption: score" for each scale, in the order НС, ВД, НД: what Ctrl+C copies.
    QStringList ScoreLines() const;
    // Each scale's caption and score label, in that order.
    std::array<std::pair<QLabel*, QLabel*>, 3> Rows() const;
    static QString ScoreLine(const QLabel& caption, const QLabel& score);
};

extern TResultForm* ResultForm;
