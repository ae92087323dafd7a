#include "panels/AreaCoverage.h"

#include <climits>

namespace tellhaven {

namespace {

// The least whole number not below `x`, for x not negative.
int ceilingOf(float x) {
    const int whole = int(x);
    return float(whole) < x ? whole + 1 : whole;
}

}  // namespace

// Held in locals while edges are added, so that the compiler keeps them in registers: a write to
// a row could otherwise be the box changing under it.
struct AreaCoverage::Rows {
    float* area;
    Touched* touched;
    int stride, height;
    float width;

    void addEdge(float x0, float y0, float x1, float y1) const;
    // The edge row by row from its top; only one past the box's sides needs clamping.
    template <bool clamped>
    void walkRows(float x0, float y0, float y1, float dxdy, float direction) const;
    void addAcrossPixels(int y, float left, float right, float height) const;

    // What edges within the pixel at `row` and `column` add up to: `edgesHeight`, their height
    // signed by their direction, and `heightTimesMiddle`, the sum of each one's height times its
    // middle's place across the pixel. The pixel keeps the area they leave to their right, and the
    // next pixel, for the running sum, the rest.
    void addWithinPixel(int row, int column, float edgesHeight, float heightTimesMiddle) const {
        float* pixel = area + std::ptrdiff_t(row) * stride + column;
        pixel[0] += edgesHeight - heightTimesMiddle;
        pixel[1] += heightTimesMiddle;
        Touched& rowTouched = touched[row];
        rowTouched.first = std::min(rowTouched.first, column);
        rowTouched.last = std::max(rowTouched.last, column + 1);
    }
};

AreaCoverage::Rows AreaCoverage::rows() {
    return {area_.data(), touched_.data(), stride(), box_.height(), float(box_.width())};
}

void AreaCoverage::reset(const QRect& box) {
    box_ = box;
    const std::size_t rowCount = std::size_t(std::max(box.height(), 0));
    area_.assign(std::size_t(stride()) * rowCount, 0.0f);
    touched_.assign(rowCount, {INT_MAX, INT_MIN});
}

void AreaCoverage::addEdge(QPointF from, QPointF to) {
    rows().addEdge(float(from.x() - box_.left()), float(from.y() - box_.top()), float(to.x() - box_.left()),
                   float(to.y() - box_.top()));
}

// Most edges of a flattened curve lie within one pixel, one after another, or cross into the next:
// such a run adds up before it is written, and is split where it crosses.
void AreaCoverage::addOutline(const std::vector<QPointF>& points) {
    if (points.empty()) return;
    const Rows target = rows();
    const double left = box_.left(), top = box_.top();
    const float width = target.width, height = float(target.height);
    float x0 = float(points.back().x() - left), y0 = float(points.back().y() - top);
    int runColumn = -1, runRow = -1;  // none while the outline is outside the box
    float runHeight = 0, runMiddles = 0;
    auto endRun = [&] {
        if (runRow >= 0) target.addWithinPixel(runRow, runColumn, runHeight, runMiddles);
    };
    // A part of an edge within the pixel at `column` and `row`, from x to xNext, `partHeight` high.
    auto addToRun = [&](int column, int row, float x, float xNext, float partHeight) {
        if (column != runColumn || row != runRow) {
            endRun();
            runColumn = column, runRow = row;
            runHeight = runMiddles = 0;
        }
        runHeight += partHeight;
        runMiddles += (0.5f * (x + xNext) - float(column)) * partHeight;
    };
    {
        const bool inside = x0 >= 0 && y0 >= 0 && x0 < width && y0 < height;
        runColumn = inside ? int(x0) : -1;
        runRow = inside ? int(y0) : -1;
    }
    for (const QPointF& point : points) {
        const float x1 = float(point.x() - left), y1 = float(point.y() - top);
        const bool inside = x1 >= 0 && y1 >= 0 && x1 < width && y1 < height;
        const int column = int(x1), row = int(y1);
        if (inside && runRow >= 0 && row == runRow && std::abs(column - runColumn) <= 1) {
            if (column != runColumn) {
                // Across the side between the two pixels.
                const float side = float(std::max(column, runColumn));
                const float ySide = y0 + (side - x0) / (x1 - x0) * (y1 - y0);
                addToRun(runColumn, row, x0, side, ySide - y0);
                addToRun(column, row, side, x1, y1 - ySide);
            } else {
                addToRun(column, row, x0, x1, y1 - y0);
            }
        } else if (inside && runRow >= 0 && column == runColumn && std::abs(row - runRow) == 1) {
            // Across the side between the two rows.
            const float side = float(std::max(row, runRow));
            const float xSide = x0 + (side - y0) / (y1 - y0) * (x1 - x0);
            addToRun(column, runRow, x0, xSide, side - y0);
            addToRun(column, row, xSide, x1, y1 - side);
        } else {
            endRun();
            target.addEdge(x0, y0, x1, y1);
            runColumn = inside ? column : -1;
            runRow = inside ? row : -1;
            runHeight = runMiddles = 0;
        }
        x0 = x1;
        y0 = y1;
    }
    endRun();
}

// Walks the edge a row at a time. Within a row the edge runs from x to xNext, `edgeHeight` of it
// signed by its direction, and the area it leaves to its right in each pixel it crosses is what
// that pixel gains (the running sum carries it on). An edge past the box counts at its border, so
// that a stray point spoils nothing beyond it. Floats are exact enough for a cover in 255ths, and
// quicker.
void AreaCoverage::Rows::addEdge(float x0, float y0, float x1, float y1) const {
    if (y0 == y1) return;
    float direction = 1;
    if (y0 > y1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
        direction = -1;
    }
    if (y1 <= 0 || y0 >= float(height)) return;
    const float dxdy = (x1 - x0) / (y1 - y0);
    if (y0 < 0) {
        x0 -= y0 * dxdy;
        y0 = 0;
    }
    if (std::min(x0, x1) >= 0 && std::max(x0, x1) <= width)
        walkRows<false>(x0, y0, y1, dxdy, direction);
    else
        walkRows<true>(x0, y0, y1, dxdy, direction);
}

template <bool clamped>
void AreaCoverage::Rows::walkRows(float x0, float y0, float y1, float dxdy, float direction) const {
    const int first = int(y0), end = std::min(height, ceilingOf(y1));
    float x = x0, top = y0;
    for (int y = first; y < end; ++y) {
        const float bottom = std::min(float(y + 1), y1);
        const float xNext = x0 + (bottom - y0) * dxdy;
        const float edgeHeight = (bottom - top) * direction;
        float left = std::min(x, xNext), right = std::max(x, xNext);
        if constexpr (clamped) {
            left = std::clamp(left, 0.0f, width);
            right = std::clamp(right, 0.0f, width);
        }
        x = xNext;
        top = bottom;
        const float across = right - left;
        if (across > 1) {
            addAcrossPixels(y, left, right, edgeHeight);
            continue;
        }
        // A part in the pixel and one in the next, the latter none when the edge stays in the
        // pixel: without a branch, as whether it crosses the pixel's side is a toss-up.
        const int leftPixel = int(left);  // not negative, so truncation floors
        const float side = float(leftPixel + 1), middle = std::min(side, right);
        const float leftHeight = across > 0 ? edgeHeight * ((middle - left) / across) : edgeHeight;
        const float rightHeight = edgeHeight - leftHeight;
        const float leftMoment = leftHeight * (0.5f * (left + middle) - float(leftPixel));
        const float rightMoment = rightHeight * (0.5f * (middle + right) - side);
        float* pixel = area + std::ptrdiff_t(y) * stride + leftPixel;
        pixel[0] += leftHeight - leftMoment;
        pixel[1] += leftMoment + rightHeight - rightMoment;
        pixel[2] += rightMoment;
        Touched& rowTouched = touched[y];
        rowTouched.first = std::min(rowTouched.first, leftPixel);
        rowTouched.last = std::max(rowTouched.last, leftPixel + (right > side ? 2 : 1));
    }
}

// A part of an edge within row `y` wider than a pixel, from `left` to `right`.
void AreaCoverage::Rows::addAcrossPixels(int y, float left, float right, float edgeHeight) const {
    float* row = area + std::ptrdiff_t(y) * stride;
    const int leftPixel = int(left), rightPixel = ceilingOf(right);
    const float slope = 1 / (right - left);
    const float leftPart = left - float(leftPixel);
    const float firstArea = 0.5f * slope * (1 - leftPart) * (1 - leftPart);
    const float rightPart = right - float(rightPixel - 1);
    const float lastArea = 0.5f * slope * rightPart * rightPart;
    row[leftPixel] += edgeHeight * firstArea;
    if (rightPixel == leftPixel + 2) {
        row[leftPixel + 1] += edgeHeight * (1 - firstArea - lastArea);
    } else {
        const float secondArea = slope * (1.5f - leftPart);
        row[leftPixel + 1] += edgeHeight * (secondArea - firstArea);
        for (int column = leftPixel + 2; column < rightPixel - 1; ++column) row[column] += edgeHeight * slope;
        const float beforeLast = secondArea + float(rightPixel - leftPixel - 3) * slope;
        row[rightPixel - 1] += edgeHeight * (1 - beforeLast - lastArea);
    }
    row[rightPixel] += edgeHeight * lastArea;
    Touched& rowTouched = touched[y];
    rowTouched.first = std::min(rowTouched.first, leftPixel);
    rowTouched.last = std::max(rowTouched.last, rightPixel);
}

}  // namespace tellhaven
