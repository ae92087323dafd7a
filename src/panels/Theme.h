#pragma once

#include <QColor>

namespace tellhaven::Theme {

// How the panels are drawn. `unknown` stands for an appearance that is neither light nor dark.
enum class Appearance { unknown, light, dark };

// sRGB components in 0...1.
struct Rgba {
    float red;
    float green;
    float blue;
    float alpha = 1;
};

// A palette colour: dynamic ones hold a value per appearance, fixed ones the same value twice.
class Color {
public:
    constexpr Color(Rgba light, Rgba dark) : light_(light), dark_(dark) {}
    constexpr explicit Color(Rgba fixed) : Color(fixed, fixed) {}

    // The dark value only for a dark appearance; anything else takes the light one.
    QColor resolved(Appearance appearance) const;

private:
    Rgba light_;
    Rgba dark_;
};

inline constexpr Color backgroundTop{{0.972f, 0.977f, 0.992f}, {0.039f, 0.063f, 0.118f}};
inline constexpr Color backgroundBottom{{0.912f, 0.929f, 0.969f}, {0.055f, 0.082f, 0.145f}};
inline constexpr Color caption{{0.38f, 0.43f, 0.54f}, {0.56f, 0.61f, 0.71f}};
inline constexpr Color timer{{0.10f, 0.14f, 0.24f}, {0.84f, 0.86f, 0.91f}};
inline constexpr Color fieldText{{0.08f, 0.11f, 0.19f}, {1, 1, 1}};
inline constexpr Color fieldFill{{1, 1, 1}, {0.06f, 0.08f, 0.13f}};
inline constexpr Color disc{{0.90f, 0.92f, 0.96f}, {0.07f, 0.09f, 0.14f}};
inline constexpr Color hairline{{0, 0, 0, 0.10f}, {1, 1, 1, 0.06f}};
inline constexpr Color warmYellow{{0.93f, 0.62f, 0.02f}, {1.0f, 0.78f, 0.24f}};
inline constexpr Color ringWarm{{1.0f, 0.76f, 0.16f}};
inline constexpr Color redTop{{1.0f, 0.37f, 0.43f}};
inline constexpr Color redBottom{{0.89f, 0.17f, 0.27f}};
// The desktop's standard orange: notices and warning badges.
inline constexpr Color orange{{1.0f, 0.584f, 0.0f}, {1.0f, 0.624f, 0.039f}};
// The green of what is allowed or passed; darker than the desktop's own in light, to read on white.
inline constexpr Color green{{0.118f, 0.51f, 0.196f}, {0.188f, 0.82f, 0.345f}};

// The desktop's appearance, judged by the lightness of its window colour; unknown before the
// application exists.
Appearance systemAppearance();

}  // namespace tellhaven::Theme
