#include "panels/AreaCoverage.h"

#include <QImage>
#include <QPainter>
#include <QPolygonF>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace tellhaven;

namespace {

QImage covered(const std::vector<QPointF>& outline, const QRect& box, QSize size) {
    AreaCoverage coverage;
    coverage.reset(box);
    coverage.addOutline(outline);
    QImage image(size, QImage::Format_Alpha8);
    image.fill(0);
    coverage.forEachCovered([&](int x, int y, int cover) { image.scanLine(y)[x] = uchar(cover); });
    return image;
}

QImage filledByQt(const std::vector<QPointF>& outline, QSize size) {
    QImage image(size, QImage::Format_Alpha8);
    image.fill(0);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawPolygon(QPolygonF(QList<QPointF>(outline.begin(), outline.end())));
    return image;
}

int worstDifference(const QImage& a, const QImage& b) {
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) worst = std::max(worst, std::abs(a.scanLine(y)[x] - b.scanLine(y)[x]));
    return worst;
}

// A rectangle with edges inside pixels covers each pixel by the share of its area inside.
TEST(AreaCoverage, CoversEachPixelByTheShareOfItsAreaInside) {
    const QImage image = covered({{1.25, 1.5}, {3.75, 1.5}, {3.75, 3}, {1.25, 3}}, QRect(0, 0, 6, 5), {6, 5});
    const int expected[5][6] = {
        {0, 0, 0, 0, 0, 0},
        {0, 96, 128, 96, 0, 0},
        {0, 192, 255, 192, 0, 0},  // a whole pixel counts as 255
        {0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0},
    };
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(image.scanLine(y)[x], expected[y][x]) << x << ',' << y;
}

// Slanted edges, steep and shallow, edges in either turn, a thin sliver, rows covered in two
// stretches and a box that is not at the origin cover as the raster engine fills the same outline,
// give or take its own rounding (of points to a fine grid, and of area to cover).
TEST(AreaCoverage, CoversAsTheRasterEngineFills) {
    struct Shape {
        const char* name;
        std::vector<QPointF> outline;
    };
    std::vector<QPointF> circle;
    for (int i = 0; i < 40; ++i) circle.emplace_back(20.3 + 9.7 * std::cos(i * 0.157), 18.6 + 9.7 * std::sin(i * 0.157));
    const Shape shapes[] = {
        {"triangle", {{3.2, 4.7}, {30.9, 9.1}, {11.4, 33.8}}},
        {"the other way round", {{11.4, 33.8}, {30.9, 9.1}, {3.2, 4.7}}},
        {"shallow sliver", {{2.1, 10.2}, {37.6, 12.9}, {37.6, 13.4}}},
        {"steep quadrilateral", {{18.05, 1.3}, {19.9, 1.1}, {21.2, 38.7}, {17.4, 36.2}}},
        {"circle", circle},
        {"two prongs",
         {{4.3, 3.6}, {14.7, 5.2}, {16.1, 24.8}, {22.6, 25.3}, {23.4, 2.9}, {34.8, 4.4}, {31.2, 35.7}, {6.9, 34.1}}},
    };
    for (const Shape& shape : shapes) {
        const QSize size(40, 40);
        EXPECT_LE(worstDifference(covered(shape.outline, QRect(QPoint(0, 0), size), size), filledByQt(shape.outline, size)), 4)
            << shape.name;
        // The same outline inside a box that starts elsewhere.
        EXPECT_LE(worstDifference(covered(shape.outline, QRect(1, 1, 38, 38), size), filledByQt(shape.outline, size)), 4)
            << shape.name << " in a box";
    }
}

}  // namespace
