#include "panels/AreaCoverage.h"

namespace tellhaven {

void AreaCoverage::reset(const QRect& box) {
    box_ = box;
    area_.assign(std::size_t(box.width() + 2) * std::size_t(std::max(box.height(), 0)), 0.0f);
}

void AreaCoverage::addOutline(const std::vector<QPointF>& points) {
    for (std::size_t i = 0; i < points.size(); ++i) addEdge(points[i], points[(i + 1) % points.size()]);
}

// Walks the edge a row at a time: within a row it runs from x to xNext, and the area it leaves to
// its right in each pixel it crosses is what that pixel gains (the running sum carries it on).
void AreaCoverage::addEdge(QPointF from, QPointF to) {
    double x0 = from.x() - box_.left(), y0 = from.y() - box_.top();
    double x1 = to.x() - box_.left(), y1 = to.y() - box_.top();
    if (y0 == y1) return;
    double direction = 1;
    if (y0 > y1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
        direction = -1;
    }
    const double dxdy = (x1 - x0) / (y1 - y0);
    // An edge past the box counts at its border, so that a stray point spoils nothing beyond it.
    const double width = box_.width();
    auto inside = [width](double x) { return std::clamp(x, 0.0, width); };
    double x = x0;
    int first = int(std::floor(y0));
    if (first < 0) {
        x -= y0 * dxdy;
        first = 0;
    }
    const int end = std::min(box_.height(), int(std::ceil(y1)));
    const int stride = box_.width() + 2;
    for (int y = first; y < end; ++y) {
        float* row = area_.data() + std::ptrdiff_t(y) * stride;
        const double dy = std::min(double(y + 1), y1) - std::max(double(y), y0);
        const double xNext = x + dxdy * dy;
        const double d = dy * direction;
        const double left = inside(std::min(x, xNext)), right = inside(std::max(x, xNext));
        const double leftFloor = std::floor(left);
        const int leftPixel = int(leftFloor);
        const int rightPixel = int(std::ceil(right));
        if (rightPixel <= leftPixel + 1) {
            // Within one pixel: split at the edge's middle.
            const double share = 0.5 * (left + right) - leftFloor;
            row[leftPixel] += float(d - d * share);
            row[leftPixel + 1] += float(d * share);
        } else {
            const double slope = 1.0 / (right - left);
            const double leftPart = left - leftFloor;
            const double firstArea = 0.5 * slope * (1 - leftPart) * (1 - leftPart);
            const double rightPart = right - rightPixel + 1;
            const double lastArea = 0.5 * slope * rightPart * rightPart;
            row[leftPixel] += float(d * firstArea);
            if (rightPixel == leftPixel + 2) {
                row[leftPixel + 1] += float(d * (1 - firstArea - lastArea));
            } else {
                const double secondArea = slope * (1.5 - leftPart);
                row[leftPixel + 1] += float(d * (secondArea - firstArea));
                for (int column = leftPixel + 2; column < rightPixel - 1; ++column) row[column] += float(d * slope);
                const double beforeLast = secondArea + (rightPixel - leftPixel - 3) * slope;
                row[rightPixel - 1] += float(d * (1 - beforeLast - lastArea));
            }
            row[rightPixel] += float(d * lastArea);
        }
        x = xNext;
    }
}

}  // namespace tellhaven
