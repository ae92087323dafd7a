#pragma once

#include "panels/KeptPicture.h"

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QString>

namespace tellhaven {

// A label of plain text kept as a picture: the panel repaints the texts beside its moving ring on
// every frame, and laying a text out again each time costs more than drawing the ring's share.
// Rich text is drawn as any label draws it.
class KeptLabel : public QLabel {
    Q_OBJECT

public:
    explicit KeptLabel(const QString& text, QWidget* parent = nullptr) : QLabel(text, parent) {}

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Look {
        QString text;
        QFont font;
        QColor color;
        int flags;
        QRect area;
        friend bool operator==(const Look&, const Look&) = default;
    };
    KeptPicture<Look> picture_;
};

}  // namespace tellhaven
