/*
 * Checks that a CornerButton drawn once and then given a new glyph or colour paints exactly what a
 * button built with that glyph and colour from the start paints. Both buttons come from one helper
 * on a shared FrameClock driven by a virtual scheduler. Each change is applied to both buttons, so
 * the earlier grab is the only thing that sets them apart.
 */
#include "panels/CornerButton.h"

#include "ReferenceDate.h"
#include "panels/Glyphs.h"
#include "support/VirtualScheduler.h"

#include <QImage>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace tellhaven;

namespace {

struct Change {
    const char* name;
    std::function<void(CornerButton&)> apply;
};

// Shown once and then changed, a button shows what a button made with the change shows.
TEST(CornerButton, ShowsItsGlyphAndColourAfterEachChange) {
    VirtualScheduler scheduler{referenceDate(800'000'000)};
    FrameClock frames(scheduler);
    auto made = [&](CornerButton::Glyph glyph, const QColor& color) {
        auto button = std::make_unique<CornerButton>(frames, 14);
        button->setAttribute(Qt::WA_TranslucentBackground);
        button->setGlyph(glyph);
        button->setColor(color, false);
        return button;
    };
    // The "none" case shows that two buttons made alike grab equal images, so a failure in a later
    // case comes from the change.
    const Change changes[] = {
        {"none", [](CornerButton&) {}},
        {"glyph", [](CornerButton& button) { button.setGlyph(Glyphs::play); }},
        {"colour", [](CornerButton& button) { button.setColor(Qt::darkRed, false); }},
    };
    for (const Change& change : changes) {
        auto shown = made(Glyphs::pause, Qt::white);
        shown->grab();
        change.apply(*shown);
        auto fresh = made(Glyphs::pause, Qt::white);
        change.apply(*fresh);
        EXPECT_EQ(shown->grab().toImage(), fresh->grab().toImage()) << change.name;
    }
}

}  // namespace
