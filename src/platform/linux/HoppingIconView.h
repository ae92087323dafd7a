#pragma once

#include <QImage>
#include <QRectF>

namespace tellhaven {

// The application's icon as a tile that hops: the icon takes 0.78 of the tile's width, centred,
// and sits 0.04 of its height above the bottom, raised by up to 0.18 of its height at lift 1.
class HoppingIconView {
public:
    static constexpr int side = 128;

    // Where the icon goes at `lift` (0 to 1), in the tile's coordinates, which grow downwards.
    static QRectF iconRect(double lift);
    // The tile with `icon` drawn at `lift`; the rest stays clear.
    static QImage draw(const QImage& icon, double lift);
};

}  // namespace tellhaven
