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
        const int left = box_.left(), top = box_.top(), width = box_.width(), height = box_.height();
        for (int y = 0; y < height; ++y) {
            // Left of the first touched pixel nothing is covered, and right of the last the closed
            // outline's areas have summed to nothing.
            const Touched& touched = touched_[std::size_t(y)];
            const float* row = area_.data() + std::ptrdiff_t(y) * stride();
            const int last = std::min(touched.last, width - 1);
            float sum = 0;
            for (int x = touched.first; x <= last; ++x) {
                sum += row[x];
                const int cover = std::min(255, int(std::abs(sum) * 256));
                if (cover) visit(left + x, top + y, cover);
            }
        }
    }

private:
    struct Touched {
        int first, last;  // columns an edge added area to; none when first > last
    };

    // Per row, the box's width and three more: an edge's sweep may spill two pixels to its right.
    int stride() const { return box_.width() + 3; }
    // Where edges add their areas.
    struct Rows;
    Rows rows();

    QRect box_;
    std::vector<float> area_;
    std::vector<Touched> touched_;
};

}  // namespace tellhaven
