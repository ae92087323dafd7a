#pragma once

#include "panels/FrameClock.h"
#include "panels/FrameFollower.h"
#include "panels/Theme.h"

#include <QStringList>
#include <QWidget>

namespace tellhaven {

// A short text in warm yellow whose letters hop one after the other in a wave that repeats every
// `period` seconds: each letter rises and falls along half a sine lasting `hop` seconds, `stagger`
// seconds after its left neighbour. It takes no clicks.
class WaveText : public QWidget {
    Q_OBJECT

public:
    WaveText(FrameClock& frames, const QString& text, double size, double period, double hop, double stagger,
             QWidget* parent = nullptr);

    void setAppearance(Theme::Appearance appearance);

    // The user-perceived characters of the text, each hopping on its own.
    const QStringList& letters() const { return letters_; }
    // How high letter `index` stands, 0...1, at `t` seconds since the reference date.
    double hopHeight(int index, double t) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double rowWidth() const;

    FrameClock& frames_;
    FrameFollower follower_{frames_, *this, [this] { update(); }};
    QStringList letters_;
    double size_;
    double period_;
    double hop_;
    double stagger_;
    Theme::Appearance appearance_ = Theme::Appearance::unknown;
};

}  // namespace tellhaven
