/*
 * Mixes two colours by converting each to Oklab, interpolating the three coordinates in a straight
 * line and converting the result back to sRGB. Alpha is interpolated linearly on its own, outside
 * Oklab.
 */
#include "panels/PerceptualMix.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tellhaven {

namespace {

using Triple = std::array<double, 3>;

// The sRGB transfer curve: gamma-encoded channels in 0–1 become linear light before the matrices
// apply, and toGamma is its inverse.
double toLinear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double toGamma(double c) { return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055; }

Triple toOklab(const QColor& color) {
    const double r = toLinear(color.redF()), g = toLinear(color.greenF()), b = toLinear(color.blueF());
    // Linear RGB goes through one matrix to three cone-like responses, and their cube roots feed
    // the second matrix.
    const double l = std::cbrt(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b);
    const double m = std::cbrt(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
    const double s = std::cbrt(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
    return {0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
            1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
            0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s};
}

QColor fromOklab(const Triple& lab, double alpha) {
    // Cubing undoes the cube roots taken in toOklab.
    const double l = std::pow(lab[0] + 0.3963377774 * lab[1] + 0.2158037573 * lab[2], 3);
    const double m = std::pow(lab[0] - 0.1055613458 * lab[1] - 0.0638541728 * lab[2], 3);
    const double s = std::pow(lab[0] - 0.0894841775 * lab[1] - 1.2914855480 * lab[2], 3);
    // A mixed point can fall outside the sRGB gamut, so negative linear values are raised to zero
    // and encoded channels are clamped to 0–1.
    auto channel = [](double linear) { return float(std::clamp(toGamma(std::max(linear, 0.0)), 0.0, 1.0)); };
    return QColor::fromRgbF(channel(4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s),
                            channel(-1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s),
                            channel(-0.0041960863 * l - 0.7034186147 * m + 1.7076147010 * s), float(alpha));
}

}  // namespace

QColor perceptualMix(const QColor& from, const QColor& to, double fraction) {
    const Triple a = toOklab(from), b = toOklab(to);
    Triple mixed;
    // A fraction outside 0–1 extrapolates past either colour, and fromOklab then clamps the colour
    // channels.
    for (int i = 0; i < 3; ++i) mixed[i] = a[i] + (b[i] - a[i]) * fraction;
    return fromOklab(mixed, from.alphaF() + (to.alphaF() - from.alphaF()) * fraction);
}

}  // namespace tellhaven
