#pragma once

// A picture compared with the one kept in a file, give or take a little rounding. After a change
// meant to alter the look, TELLHAVEN_WRITE_REFERENCES=1 writes the pictures anew, to be looked at
// before they are kept.

#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace tellhaven {

inline void expectLikeReference(const QImage& picture, const QString& file) {
    // Channel steps (of 255) a pixel may differ by: what antialiasing and blur rounding may change.
    constexpr int tolerance = 6;
    const QImage actual = picture.convertToFormat(QImage::Format_ARGB32);
    if (!qEnvironmentVariableIsEmpty("TELLHAVEN_WRITE_REFERENCES")) {
        EXPECT_TRUE(actual.save(file)) << file.toStdString();
        return;
    }
    const QImage expected = QImage(file).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(expected.isNull()) << "no reference picture " << file.toStdString();
    ASSERT_EQ(actual.size(), expected.size()) << file.toStdString();
    int worst = 0;
    QPoint where;
    for (int y = 0; y < actual.height(); ++y) {
        const auto* lineA = reinterpret_cast<const QRgb*>(actual.constScanLine(y));
        const auto* lineB = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
        for (int x = 0; x < actual.width(); ++x) {
            const QRgb p = lineA[x], q = lineB[x];
            const int d = std::max({std::abs(qAlpha(p) - qAlpha(q)), std::abs(qRed(p) - qRed(q)),
                                    std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
            if (d > worst) worst = d, where = {x, y};
        }
    }
    EXPECT_LE(worst, tolerance) << file.toStdString() << " differs most at " << where.x() << ',' << where.y();
}

#ifdef TELLHAVEN_SHELL_REFERENCES
// The file of a window's picture under tests/shell/reference.
inline QString shellReference(const QString& name) { return QString(TELLHAVEN_SHELL_REFERENCES "/") + name + ".png"; }
#endif

}  // namespace tellhaven
