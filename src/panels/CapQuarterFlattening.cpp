#include "panels/CapQuarterFlattening.h"

#include <array>
#include <cmath>

namespace tellhaven {

namespace {

// How far a point of a circle's cubic quarter lies from its end point's tangent to the control point.
constexpr double kappa = 0.5522847498;

// As deep as the engine halves a curve.
constexpr int deepest = 9;

// How far a kept verdict keeps from its bounds, for rounding in no direction to cross them.
constexpr double margin = 1e-9;

// Far more than rounding moves a cap's radius from one direction to the next, and far less than
// the margin.
constexpr double sameRadius = 1e-12;

double cross(QPointF a, QPointF b) { return a.x() * b.y() - a.y() * b.x(); }

double sumOfSides(QPointF p) { return std::abs(p.x()) + std::abs(p.y()); }

double length(QPointF p) { return std::sqrt(QPointF::dotProduct(p, p)); }

}  // namespace

void CapQuarterFlattening::addLevel() {
    auto piece = [](QPointF start, QPointF control1, QPointF control2, QPointF end) {
        const QPointF chord = end - start, toControl1 = control1 - start, toControl2 = control2 - start;
        return Piece{start,      control1,   control2, end, chord, toControl1, toControl2,
                     std::abs(cross(chord, toControl1)) + std::abs(cross(chord, toControl2))};
    };
    if (pieces_.empty()) {
        pieces_.push_back(piece({1, 0}, {1, kappa}, {kappa, 1}, {0, 1}));
    } else {
        // The last level's pieces are the latter half of the tree.
        const std::size_t last = pieces_.size(), first = last / 2;
        pieces_.reserve(2 * last + 1);
        for (std::size_t i = first; i < last; ++i) {
            const Piece& p = pieces_[i];
            // De Casteljau at the middle.
            const QPointF p12 = (p.start + p.control1) / 2, p23 = (p.control1 + p.control2) / 2,
                          p34 = (p.control2 + p.end) / 2;
            const QPointF p123 = (p12 + p23) / 2, p234 = (p23 + p34) / 2;
            const QPointF middle = (p123 + p234) / 2;
            pieces_.push_back(piece(p.start, p12, p123, middle));
            pieces_.push_back(piece(middle, p234, p34, p.end));
        }
    }
    verdicts_.resize(pieces_.size(), Verdict::unknown);
}

// A vector of weights turned any way is between its length and √2 times that in the sum of its
// sides, the measure the engine's check takes.
CapQuarterFlattening::Verdict CapQuarterFlattening::verdictFor(const Piece& piece) const {
    const double chordLeast = length(piece.chord) * radius_, chordMost = chordLeast * std::sqrt(2.0);
    if (chordLeast > 1 + margin) {
        const double deviation = piece.bend * radius_ * radius_;
        if (deviation < tolerance_ * chordLeast * (1 - margin)) return Verdict::flat;
        if (deviation > tolerance_ * chordMost * (1 + margin)) return Verdict::halved;
    } else if (chordMost < 1 - margin) {
        const double least = (length(piece.toControl1) + length(piece.toControl2)) * radius_;
        if (least * std::sqrt(2.0) < tolerance_ * (1 - margin)) return Verdict::flat;
        if (least > tolerance_ * (1 + margin)) return Verdict::halved;
    }
    return Verdict::turnDependent;
}

// The engine's check: the control points close to the chord, measured against its length (in the
// sum of its sides) or, for a short chord, against the start point. Depth first, the first half
// first.
void CapQuarterFlattening::append(QPointF from, QPointF to, double tolerance, std::vector<QPointF>& corners) {
    const double radius = length(from);
    if (tolerance != tolerance_ || std::abs(radius - radius_) > sameRadius * radius_) {
        tolerance_ = tolerance, radius_ = radius;
        verdicts_.assign(verdicts_.size(), Verdict::unknown);
    }
    auto place = [&](QPointF weights) { return from * weights.x() + to * weights.y(); };
    const double squaredRadius = std::abs(cross(from, to));
    auto isFlat = [&](const Piece& piece) {
        const double chord = sumOfSides(place(piece.chord));
        if (chord > 1) return piece.bend * squaredRadius < tolerance * chord;
        return sumOfSides(place(piece.toControl1)) + sumOfSides(place(piece.toControl2)) < tolerance;
    };
    std::array<std::size_t, deepest + 1> stack{0};
    std::array<int, deepest + 1> depth{0};
    int top = 0;
    while (top >= 0) {
        const std::size_t index = stack[std::size_t(top)];
        while (pieces_.size() <= index) addLevel();
        const Piece& piece = pieces_[index];
        Verdict& verdict = verdicts_[index];
        if (verdict == Verdict::unknown) verdict = verdictFor(piece);
        const int level = depth[std::size_t(top)];
        if (verdict == Verdict::flat || level == deepest ||
            (verdict == Verdict::turnDependent && isFlat(piece))) {
            corners.push_back(place(piece.end));
            --top;
            continue;
        }
        stack[std::size_t(top)] = 2 * index + 2;
        stack[std::size_t(top) + 1] = 2 * index + 1;
        depth[std::size_t(top)] = depth[std::size_t(top) + 1] = level + 1;
        ++top;
    }
}

}  // namespace tellhaven
