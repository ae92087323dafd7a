#pragma once

#include <QImage>

namespace tellhaven {

// The application's icon: the logo's red record mark with its microphone, on a clear square.
class AppIcon {
public:
    static QImage draw(int side);
};

}  // namespace tellhaven
