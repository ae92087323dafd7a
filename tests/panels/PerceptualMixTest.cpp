/*
 * Checks perceptualMix at both ends and half-way from black to white, where the mix lands near
 * 0.3885 rather than 0.5. It also checks alpha, which goes from 0 to 0.25 at a quarter of the way.
 */
#include "panels/PerceptualMix.h"

#include <gtest/gtest.h>

using namespace tellhaven;

namespace {

struct MixCase {
    QColor from;
    QColor to;
    double fraction;
    QColor expected;
};

TEST(PerceptualMix, MixesByLightnessAsTheEyeSeesIt) {
    // At fraction 0 and 1 the mix returns the input colours themselves.
    const QColor violet = QColor::fromRgbF(0.74f, 0.42f, 1.0f);
    const QColor warm = QColor::fromRgbF(1.0f, 0.76f, 0.16f);
    const MixCase cases[] = {
        {violet, warm, 0, violet},
        {violet, warm, 1, warm},
        // Half-way from black to white is a mid grey by eye, darker than the sRGB average of 0.5.
        {Qt::black, Qt::white, 0.5, QColor::fromRgbF(0.3885f, 0.3885f, 0.3885f)},
        {QColor::fromRgbF(0, 0, 0, 0), QColor::fromRgbF(0, 0, 0, 1), 0.25, QColor::fromRgbF(0, 0, 0, 0.25f)},
    };
    // Each channel, alpha included, must be within 0.003, and the fraction names the failing case.
    for (const auto& c : cases) {
        const QColor mixed = perceptualMix(c.from, c.to, c.fraction);
        EXPECT_NEAR(mixed.redF(), c.expected.redF(), 0.003) << c.fraction;
        EXPECT_NEAR(mixed.greenF(), c.expected.greenF(), 0.003) << c.fraction;
        EXPECT_NEAR(mixed.blueF(), c.expected.blueF(), 0.003) << c.fraction;
        EXPECT_NEAR(mixed.alphaF(), c.expected.alphaF(), 0.003) << c.fraction;
    }
}

}  // namespace
