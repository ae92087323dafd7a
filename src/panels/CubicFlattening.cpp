#include "panels/CubicFlattening.h"

#include <array>
#include <cmath>

namespace tellhaven {

namespace {

struct Cubic {
    QPointF p1, p2, p3, p4;

    // De Casteljau at the middle.
    std::pair<Cubic, Cubic> halves() const {
        const QPointF p12 = (p1 + p2) / 2, p23 = (p2 + p3) / 2, p34 = (p3 + p4) / 2;
        const QPointF p123 = (p12 + p23) / 2, p234 = (p23 + p34) / 2;
        const QPointF middle = (p123 + p234) / 2;
        return {{p1, p12, p123, middle}, {middle, p234, p34, p4}};
    }

    // Flat enough when the control points lie close to the chord, measured against its length (in
    // the sum of its sides) or, for a short chord, against the start point.
    bool flatWithin(double tolerance) const {
        const QPointF chord = p4 - p1;
        double length = std::abs(chord.x()) + std::abs(chord.y());
        double deviation = 0;
        if (length > 1) {
            auto off = [&](QPointF p) {
                const QPointF from = p1 - p;
                return std::abs(chord.x() * from.y() - chord.y() * from.x());
            };
            deviation = off(p2) + off(p3);
        } else {
            auto away = [&](QPointF p) { return std::abs(p1.x() - p.x()) + std::abs(p1.y() - p.y()); };
            deviation = away(p2) + away(p3);
            length = 1;
        }
        return deviation < tolerance * length;
    }
};

}  // namespace

void appendFlattenedCubic(QPointF start, QPointF control1, QPointF control2, QPointF end, double tolerance,
                          std::vector<QPointF>& points) {
    // Depth first, the first half on top, at most nine halvings deep.
    constexpr int deepest = 9;
    std::array<Cubic, deepest + 1> stack;
    std::array<int, deepest + 1> depthLeft{};
    stack[0] = {start, control1, control2, end};
    depthLeft[0] = deepest;
    int top = 0;
    while (top >= 0) {
        if (depthLeft[top] == 0 || stack[top].flatWithin(tolerance)) {
            points.push_back(stack[top].p4);
            --top;
            continue;
        }
        const auto [first, second] = stack[top].halves();
        stack[top] = second;
        stack[top + 1] = first;
        depthLeft[top + 1] = --depthLeft[top];
        ++top;
    }
}

}  // namespace tellhaven
