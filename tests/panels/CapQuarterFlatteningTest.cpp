#include "panels/CapQuarterFlattening.h"

#include <QPainterPath>
#include <QPolygonF>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

using namespace tellhaven;

namespace {

// The stroker's distance of a quarter circle's control points, in radii.
constexpr double kappa = 0.5522847498;

struct Quarter {
    QPointF from, to;
};

// A quarter of a circle of `radius` starting `degrees` round, turning clockwise on screen or not.
Quarter quarter(double radius, double degrees, bool clockwise = true) {
    const double angle = degrees * std::numbers::pi / 180;
    const QPointF from = QPointF(std::cos(angle), std::sin(angle)) * radius;
    return {from, clockwise ? QPointF(-from.y(), from.x()) : QPointF(from.y(), -from.x())};
}

std::vector<QPointF> flattened(CapQuarterFlattening& flattening, const Quarter& q, double tolerance) {
    std::vector<QPointF> corners;
    flattening.append(q.from, q.to, tolerance, corners);
    return corners;
}

// The corners after the first, as the raster engine flattens the quarter's curve: QPainterPath's
// flattening is the engine's, at a tolerance of half a unit.
std::vector<QPointF> flattenedByQt(const Quarter& q) {
    QPainterPath path(q.from);
    path.cubicTo(q.from + q.to * kappa, q.to + q.from * kappa, q.to);
    const QPolygonF polygon = path.toSubpathPolygons().front();
    return std::vector<QPointF>(polygon.begin() + 1, polygon.end());
}

// The engine's check measures a short chord one way and a long one another, and both depend on the
// curve's direction: quarters small and large, turned every way, either way round, with the same
// flattening keeping what it learns from one to the next.
TEST(CapQuarterFlattening, FlattensAsTheRasterEngineInEveryDirection) {
    CapQuarterFlattening flattening;
    for (double radius : {0.4, 1.7, 5.0, 12.0}) {
        for (bool clockwise : {true, false}) {
            for (int degree = 0; degree < 360; ++degree) {
                const Quarter q = quarter(radius, degree + 0.3, clockwise);
                const std::vector<QPointF> expected = flattenedByQt(q), corners = flattened(flattening, q, 0.5);
                ASSERT_EQ(corners.size(), expected.size()) << "radius " << radius << ", " << degree << " degrees";
                for (std::size_t i = 0; i < corners.size(); ++i) {
                    EXPECT_NEAR(corners[i].x(), expected[i].x(), 1e-9);
                    EXPECT_NEAR(corners[i].y(), expected[i].y(), 1e-9);
                }
            }
        }
    }
}

// What a flattening keeps for one tolerance and radius does not carry over to another.
TEST(CapQuarterFlattening, FlattensAfterAChangeAsANewOne) {
    struct Change {
        const char* name;
        double radiusBefore, toleranceBefore, radius, tolerance;
    };
    const Change changes[] = {
        {"finer", 1.7, 0.5, 1.7, 0.125},
        {"coarser", 1.7, 0.125, 1.7, 0.5},
        {"larger", 1.7, 0.25, 3.4, 0.25},
        {"smaller", 3.4, 0.25, 1.7, 0.25},
    };
    for (const Change& change : changes) {
        CapQuarterFlattening used, fresh;
        for (int degree = 0; degree < 90; ++degree)
            flattened(used, quarter(change.radiusBefore, degree), change.toleranceBefore);
        for (int degree = 0; degree < 90; ++degree) {
            const Quarter q = quarter(change.radius, degree);
            EXPECT_EQ(flattened(used, q, change.tolerance), flattened(fresh, q, change.tolerance))
                << change.name << ", " << degree << " degrees";
        }
    }
}

}  // namespace
