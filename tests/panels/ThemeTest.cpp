/*
 * Checks the theme's colour table and the system appearance. Each named colour must resolve to
 * fixed RGBA values for light and dark, and an unknown appearance must fall back to the light
 * values. The system appearance must follow the lightness of the application palette's window
 * colour. That check changes the process-wide QApplication palette, so its fixture restores the
 * palette it captured before later tests run.
 */
#include "panels/Theme.h"

#include <QApplication>
#include <QPalette>

#include <gtest/gtest.h>

using namespace tellhaven;
using Theme::Appearance;

namespace {

struct ColorCase {
    const char* name;
    // Held by reference, so each case reads the Theme colour object itself.
    const Theme::Color& color;
    QColor light;
    QColor dark;
};

// Alpha defaults to opaque; only hairline passes a partial alpha, such as 0.10 in light.
QColor rgb(float r, float g, float b, float a = 1) { return QColor::fromRgbF(r, g, b, a); }

// Compares channel by channel within 1e-4, which absorbs rounding in the precision QColor keeps
// per channel. The name and appearance are streamed so a failure names its colour.
void expectSame(const QColor& actual, const QColor& expected, const char* name, const char* appearance) {
    EXPECT_NEAR(actual.redF(), expected.redF(), 1e-4) << name << ' ' << appearance;
    EXPECT_NEAR(actual.greenF(), expected.greenF(), 1e-4) << name << ' ' << appearance;
    EXPECT_NEAR(actual.blueF(), expected.blueF(), 1e-4) << name << ' ' << appearance;
    EXPECT_NEAR(actual.alphaF(), expected.alphaF(), 1e-4) << name << ' ' << appearance;
}

TEST(Theme, EachColourResolvesPerAppearanceAndAnUnknownOneTakesTheLightValue) {
    const ColorCase cases[] = {
        {"backgroundTop", Theme::backgroundTop, rgb(0.972f, 0.977f, 0.992f), rgb(0.039f, 0.063f, 0.118f)},
        {"backgroundBottom", Theme::backgroundBottom, rgb(0.912f, 0.929f, 0.969f), rgb(0.055f, 0.082f, 0.145f)},
        {"caption", Theme::caption, rgb(0.38f, 0.43f, 0.54f), rgb(0.56f, 0.61f, 0.71f)},
        {"timer", Theme::timer, rgb(0.10f, 0.14f, 0.24f), rgb(0.84f, 0.86f, 0.91f)},
        {"fieldText", Theme::fieldText, rgb(0.08f, 0.11f, 0.19f), rgb(1, 1, 1)},
        {"fieldFill", Theme::fieldFill, rgb(1, 1, 1), rgb(0.06f, 0.08f, 0.13f)},
        {"disc", Theme::disc, rgb(0.90f, 0.92f, 0.96f), rgb(0.07f, 0.09f, 0.14f)},
        {"hairline", Theme::hairline, rgb(0, 0, 0, 0.10f), rgb(1, 1, 1, 0.06f)},
        {"warmYellow", Theme::warmYellow, rgb(0.93f, 0.62f, 0.02f), rgb(1.0f, 0.78f, 0.24f)},
        {"ringWarm", Theme::ringWarm, rgb(1.0f, 0.76f, 0.16f), rgb(1.0f, 0.76f, 0.16f)},
        {"redTop", Theme::redTop, rgb(1.0f, 0.37f, 0.43f), rgb(1.0f, 0.37f, 0.43f)},
        {"redBottom", Theme::redBottom, rgb(0.89f, 0.17f, 0.27f), rgb(0.89f, 0.17f, 0.27f)},
    };
    for (const auto& c : cases) {
        expectSame(c.color.resolved(Appearance::light), c.light, c.name, "light");
        expectSame(c.color.resolved(Appearance::dark), c.dark, c.name, "dark");
        expectSame(c.color.resolved(Appearance::unknown), c.light, c.name, "unknown");
    }
}

class SystemAppearance : public ::testing::Test {
protected:
    // Restores the palette captured at construction, because setPalette changed it for the whole
    // application.
    void TearDown() override { QApplication::setPalette(original_); }
    void setWindowColor(const QColor& color) {
        QPalette palette = original_;
        palette.setColor(QPalette::Window, color);
        QApplication::setPalette(palette);
    }

private:
    // Captured when the fixture is built, before the test body alters the palette.
    QPalette original_ = QApplication::palette();
};

TEST_F(SystemAppearance, FollowsTheLightnessOfTheDesktopsWindowColour) {
    // 30,32,36 is a dark grey and 239,239,239 a near-white, so the result must swing both ways and
    // a stuck answer would fail.
    setWindowColor(QColor(30, 32, 36));
    EXPECT_EQ(Theme::systemAppearance(), Appearance::dark);
    setWindowColor(QColor(239, 239, 239));
    EXPECT_EQ(Theme::systemAppearance(), Appearance::light);
}

}  // namespace
