#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QToolButton;

namespace tellhaven {

// A number with a label and a pair of buttons that step it within a range. A value shown from
// outside the range stays as it is until a step, which brings it inside.
class Stepper final : public QWidget {
    Q_OBJECT
public:
    struct Range {
        double minimum;
        double maximum;
        double step;
    };

    // `label` writes the line for a value.
    Stepper(Range range, std::function<QString(double)> label, QWidget* parent = nullptr);

    double value() const { return value_; }
    QString text() const;
    // Shows `value`; emits nothing.
    void setValue(double value);
    // One click on the up or the down button.
    void stepUp() { stepBy(+1); }
    void stepDown() { stepBy(-1); }

signals:
    // The user's step, with the new value.
    void stepped(double value);

private:
    void stepBy(int direction);

    Range range_;
    std::function<QString(double)> label_;
    double value_ = 0;
    QLabel* text_;
    QToolButton* down_;
    QToolButton* up_;
};

}  // namespace tellhaven
