// Tells whether a tray icon shows against the tray around it: reads the screen's pixels there and
// counts the icon's pixels that differ clearly from the tray's own colour, read just around it.
// usage: tray_icon_contrast X Y WIDTH HEIGHT [PICTURE]
// Exits 0 when the icon shows; PICTURE, when given, keeps what was read, enlarged, to look at.
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

// A ring this wide around the icon is the tray's background.
constexpr int ring = 2;
// A channel this far from the background's is a pixel anyone sees.
constexpr int clearDifference = 96;
// The robot is drawn in thin lines: a few percent of its square.
constexpr double visibleShare = 0.03;

QRgb mostCommonColour(const QImage& image) {
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (x < ring || y < ring || x >= image.width() - ring || y >= image.height() - ring)
                ++counts[image.pixel(x, y) & RGB_MASK];
    return std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
}

bool differsClearly(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) >= clearDifference || std::abs(qGreen(a) - qGreen(b)) >= clearDifference ||
           std::abs(qBlue(a) - qBlue(b)) >= clearDifference;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s X Y WIDTH HEIGHT [PICTURE]\n", argv[0]);
        return 2;
    }
    const QRect icon(std::atoi(argv[1]), std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]));
    const QRect around = icon.adjusted(-ring, -ring, ring, ring);
    // Window 0 is the screen as shown, the tray and everything on it included.
    const QImage shot = QGuiApplication::primaryScreen()
                            ->grabWindow(0, around.x(), around.y(), around.width(), around.height())
                            .toImage();
    if (shot.size() != around.size()) {
        std::fprintf(stderr, "could not read the screen at %d,%d\n", around.x(), around.y());
        return 2;
    }
    if (argc > 5) shot.scaled(shot.size() * 8).save(argv[5]);

    const QRgb background = mostCommonColour(shot);
    int differing = 0;
    for (int y = ring; y < shot.height() - ring; ++y)
        for (int x = ring; x < shot.width() - ring; ++x)
            differing += differsClearly(shot.pixel(x, y), background);
    const int all = icon.width() * icon.height();
    std::printf("%d of the tray icon's %d pixels differ clearly from the tray's colour #%06x\n", differing, all,
                background & RGB_MASK);
    return differing >= visibleShare * all ? 0 : 1;
}
