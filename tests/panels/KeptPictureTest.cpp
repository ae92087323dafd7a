#include "panels/KeptPicture.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace tellhaven;

namespace {

struct Showing {
    const char* name;
    int key;
    QSize size;
    qreal ratio;
    bool drawnAgain;
};

// The picture is drawn anew only when what it depends on changes, and each time it is shown it
// shows what was drawn for that key.
TEST(KeptPicture, DrawsAgainOnlyForANewKeySizeOrPixelRatio) {
    KeptPicture<int> kept;
    int draws = 0;
    const Showing showings[] = {
        {"first", 1, {40, 30}, 1, true},
        {"again", 1, {40, 30}, 1, false},
        {"new key", 2, {40, 30}, 1, true},
        {"new size", 2, {50, 30}, 1, true},
        {"twice the pixels", 2, {50, 30}, 2, true},
        {"and again", 2, {50, 30}, 2, false},
    };
    for (const Showing& s : showings) {
        QImage device((QSizeF(s.size) * s.ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        device.setDevicePixelRatio(s.ratio);
        device.fill(Qt::transparent);
        const int before = draws;
        {
            QPainter painter(&device);
            kept.paint(painter, s.size, s.key, [&](QPainter& picture) {
                ++draws;
                picture.fillRect(QRect(QPoint(0, 0), s.size), QColor(s.key * 100, 0, 0));
            });
        }
        EXPECT_EQ(draws > before, s.drawnAgain) << s.name;
        EXPECT_EQ(device.pixelColor(device.width() - 1, device.height() - 1), QColor(s.key * 100, 0, 0)) << s.name;
    }
}

}  // namespace
