#include "platform/linux/DesktopDock.h"
#include "platform/linux/HoppingIconView.h"
#include "support/TestApplication.h"

#include <QIcon>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

using namespace tellhaven;

namespace {

// The smallest rectangle holding every pixel that is not clear.
QRect drawn(const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0) box |= QRect(x, y, 1, 1);
    return box;
}

struct TileCase {
    double lift;
    QRect icon;
};

class HoppingIconViewTest : public ::testing::TestWithParam<TileCase> {};

TEST_P(HoppingIconViewTest, TheIconRisesFromItsBaseByUpToASixthOfTheTile) {
    QImage icon(64, 64, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::red);
    const QImage tile = HoppingIconView::draw(icon, GetParam().lift);
    ASSERT_EQ(tile.size(), QSize(128, 128));
    EXPECT_EQ(drawn(tile), GetParam().icon);
}

// The icon is 99.84 wide at 14.08 from the left; its bottom sits 5.12 above the tile's at rest
// and 23.04 higher at the top of a hop.
INSTANTIATE_TEST_SUITE_P(HoppingIconView, HoppingIconViewTest,
                         ::testing::Values(TileCase{0, QRect(QPoint(14, 23), QPoint(113, 122))},
                                           TileCase{0.5, QRect(QPoint(14, 11), QPoint(113, 111))},
                                           TileCase{1, QRect(QPoint(14, 0), QPoint(113, 99))}));

// The first frame of a hop and the picture the desktop gets for a window's icon.
QImage iconPicture(const QIcon& icon) { return icon.pixmap(48, 48).toImage().convertToFormat(QImage::Format_ARGB32); }

TEST(DesktopDockTest, TheTileIsTheIconOfOurWindowsUntilTheApplicationsIconIsBack) {
    ensureApplication();
    QImage appIcon(64, 64, QImage::Format_ARGB32_Premultiplied);
    appIcon.fill(Qt::blue);
    const QIcon previous = QApplication::windowIcon();
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(appIcon)));
    // `later` stays hidden through the attention, as a settings window does until it is opened.
    QWidget ours, later, foreign;
    ours.show();
    QImage icon(64, 64, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::red);
    DesktopDock dock(std::nullopt, [] { return nullptr; }, icon, [&](const QWidget* w) { return w != &foreign; });

    dock.displayTile(0.5);
    EXPECT_TRUE(ours.testAttribute(Qt::WA_SetWindowIcon));
    EXPECT_FALSE(foreign.testAttribute(Qt::WA_SetWindowIcon));
    EXPECT_EQ(drawn(ours.windowIcon().pixmap(128, 128).toImage()), QRect(QPoint(14, 11), QPoint(113, 111)));

    dock.displayTile(std::nullopt);
    later.show();
    for (QWidget* window : {&ours, &later}) {
        EXPECT_EQ(iconPicture(window->windowIcon()), iconPicture(QApplication::windowIcon()))
            << "the application's own icon shows again";
        EXPECT_EQ(iconPicture(window->windowHandle()->icon()), iconPicture(QApplication::windowIcon()));
    }
    QApplication::setWindowIcon(previous);
}

// The icon rests for most of each hop cycle: a frame the windows show already sets no icon, but a
// window that came meanwhile gets it.
TEST(DesktopDockTest, AFrameThatChangesNothingSetsNoIcon) {
    ensureApplication();
    QWidget ours;
    ours.show();
    QImage icon(64, 64, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::red);
    DesktopDock dock(std::nullopt, [] { return nullptr; }, icon, [](const QWidget*) { return true; });

    dock.displayTile(0);
    const qint64 atRest = ours.windowIcon().cacheKey();
    dock.displayTile(0);
    EXPECT_EQ(ours.windowIcon().cacheKey(), atRest) << "the same frame again";

    QWidget later;
    later.show();
    dock.displayTile(0);
    EXPECT_EQ(drawn(later.windowIcon().pixmap(128, 128).toImage()), QRect(QPoint(14, 23), QPoint(113, 122)))
        << "a window shown meanwhile";

    dock.displayTile(0.5);
    EXPECT_NE(ours.windowIcon().cacheKey(), atRest) << "the icon risen";
    dock.displayTile(std::nullopt);
    EXPECT_EQ(iconPicture(ours.windowIcon()), iconPicture(QApplication::windowIcon()));
}

}  // namespace
