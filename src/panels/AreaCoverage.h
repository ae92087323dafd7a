#pragma once

#include <QPointF>
#include <QRect>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tellhaven {

// How much of each pixel a closed outline covers, by area, as the raster engine fills a shape with
// antialiasing: each edge adds the signed area it sweeps to the pixels it crosses, and a running
// sum along each row gives every pixel's cover. For small shapes drawn many times a second.
class AreaCoverage {
public:
    // Starts an outline that lies within `box`, in pixels.
    void reset(const QRect& box);
    // One edge of the outline; the edges may come in any order, but they must close.
    void addEdge(QPointF from, QPointF to);
    // The outline through `points`, closed back to the first.
    void addOutline(const std::vector<QPointF>& points);

    const QRect& box() const { return box_; }

    // Hands each pixel of the box that the outline covers to `visit(x, y, cover)`, cover in 1...255.
    template <typename Visit>
    void forEachCovered(Visit visit) const {
        const int stride = box_.width() + 2;
        for (int y = 0; y < box_.height(); ++y) {
            const float* row = area_.data() + std::ptrdiff_t(y) * stride;
            float sum = 0;
            for (int x = 0; x < box_.width(); ++x) {
                sum += row[x];
                const int cover = std::min(255, int(std::abs(sum) * 256));
                if (cover) visit(box_.left() + x, box_.top() + y, cover);
            }
        }
    }

private:
    QRect box_;
    // Per row, the box's width and two more: an edge's sweep may spill one pixel to its right.
    std::vector<float> area_;
};

}  // namespace tellhaven
