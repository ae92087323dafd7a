/*
 * Checks that a KeptLabel, usable wherever a QLabel is, looks like a plain QLabel after being
 * drawn once and then changed in text, colour, font, wrapping or to rich text. Both labels get the
 * same setup, and the kept one is grabbed before the change. The two grabs may differ by at most 6
 * in any channel of any pixel.
 */
#include "panels/KeptLabel.h"

#include <QFont>
#include <QImage>
#include <QLabel>
#include <QPalette>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

using namespace tellhaven;

namespace {

// Returns the largest difference in alpha, red, green or blue over all pixels; two pixels
// differing only in red, 255 against 250, give 5. Both labels are resized alike, so the images
// share a size.
int worstDifference(const QImage& a, const QImage& b) {
    const QImage x = a.convertToFormat(QImage::Format_ARGB32), y = b.convertToFormat(QImage::Format_ARGB32);
    int worst = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int column = 0; column < x.width(); ++column) {
            const QRgb p = x.pixel(column, row), q = y.pixel(column, row);
            worst = std::max({worst, std::abs(qAlpha(p) - qAlpha(q)), std::abs(qRed(p) - qRed(q)),
                              std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return worst;
}

void setUp(QLabel& label) {
    label.setAttribute(Qt::WA_TranslucentBackground);
    label.setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont font = label.font();
    font.setUnderline(true);
    label.setFont(font);
    label.resize(160, 60);
}

// WindowText is the palette role a QLabel draws its text in.
void setColor(QLabel& label, const QColor& color) {
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, color);
    label.setPalette(palette);
}

struct Change {
    const char* name;
    std::function<void(QLabel&)> apply;
};

// Shown once and then changed, a kept label shows what a label shows after the same change.
TEST(KeptLabel, ShowsWhatALabelShowsAfterEachChange) {
    const Change changes[] = {
        {"none", [](QLabel&) {}},
        {"text", [](QLabel& label) { label.setText("0:13"); }},
        {"colour", [](QLabel& label) { setColor(label, Qt::darkRed); }},
        {"font", [](QLabel& label) { label.setFont(QFont(label.font().family(), 20)); }},
        {"wrapped", [](QLabel& label) {
             label.setText("A longer text that does not fit on one line");
             label.setWordWrap(true);
         }},
        {"rich", [](QLabel& label) { label.setText("<b>0:14</b>"); }},
    };
    for (const Change& change : changes) {
        KeptLabel kept("0:12");
        QLabel plain("0:12");
        setUp(kept);
        setUp(plain);
        // Drawing before the change puts in place whatever the kept label keeps, so the change has
        // to replace it.
        kept.grab();
        change.apply(kept);
        change.apply(plain);
        EXPECT_LE(worstDifference(kept.grab().toImage(), plain.grab().toImage()), 6) << change.name;
    }
}

}  // namespace
