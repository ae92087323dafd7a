#pragma once

#include <QPointF>

#include <cstddef>
#include <vector>

namespace tellhaven {

// A round cap's quarter circle flattened as the raster engine flattens the cubic curve a pen's
// round cap is drawn with: halved until each piece is flat within a tolerance. The halves are kept,
// as weights of the quarter's two radius vectors, and so are the verdicts of the engine's flatness
// check that do not depend on the quarter's direction: most do not, for a given tolerance and radius.
class CapQuarterFlattening {
public:
    // Appends the corners after the first of the quarter from `from` to `to` (radius vectors at
    // right angles and of one length), relative to its centre, flat within `tolerance`.
    void append(QPointF from, QPointF to, double tolerance, std::vector<QPointF>& corners);

private:
    // A piece of the quarter, each point as the weights of `from` (x) and `to` (y).
    struct Piece {
        QPointF start, control1, control2, end;
        QPointF chord, toControl1, toControl2;  // from the start
        // The engine's deviation for a long chord, in the square of the radius: it does not turn.
        double bend;
    };
    enum class Verdict : unsigned char { unknown, flat, halved, turnDependent };

    void addLevel();
    Verdict verdictFor(const Piece& piece) const;

    // The halving tree, level by level as deep as asked for: piece i halves into 2i + 1 and 2i + 2.
    std::vector<Piece> pieces_;
    // For each piece, its verdict at the tolerance and radius below.
    std::vector<Verdict> verdicts_;
    double tolerance_ = 0, radius_ = 0;
};

}  // namespace tellhaven
