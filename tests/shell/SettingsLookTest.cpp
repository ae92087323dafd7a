// The settings window in the light and the dark look: every text stands out from the window, the
// chosen appearance stands out from the other two, the tabs' symbols take the titles' colour, and
// each tab, scrolled through, looks as its picture does.
#include "support/ReferencePicture.h"
#include "shell/SettingsFixture.h"
#include "shell/SymbolLabel.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabBar>
#include <QToolButton>

#include <cmath>

namespace tellhaven {

namespace {

double luminance(const QColor& color) {
    auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
}

// `color` laid over `back`, as a translucent text is drawn.
QColor over(const QColor& color, const QColor& back) {
    const double a = color.alphaF();
    return QColor::fromRgbF(float(color.redF() * a + back.redF() * (1 - a)),
                            float(color.greenF() * a + back.greenF() * (1 - a)),
                            float(color.blueF() * a + back.blueF() * (1 - a)));
}

// The ratio of the lighter colour's luminance to the darker's, each plus 0.05: 1 for the same
// colour, 21 for black on white. Text reads clearly from 3 up.
double contrast(const QColor& text, const QColor& back) {
    const double a = luminance(over(text, back)), b = luminance(back);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

class SettingsLookTest : public SettingsFixture, public ::testing::WithParamInterface<const char*> {
protected:
    SettingsLookTest() {
        preferences.setValue("appearance", GetParam());
        preferences.setValue("neverPromptApps", QStringList{"us.zoom.xos"});
        processes.names = {{"us.zoom.xos", "Zoom"}};
        // A folder named the same at every run.
        QDir(transcriptsFolder.path()).mkdir("Transcripts");
        preferences.setValue("transcriptFolder", transcriptsFolder.filePath("Transcripts"));
        diagnostics.checks.set({{.name = "Voice Memos installed", .ok = true, .detail = "Version 2.3"}});
        open();
    }

    // What is on screen of the tab, enabled: a greyed control is meant to be faint.
    template <class T>
    QList<T*> shown(int tab) {
        selectTab(tab);
        QList<T*> found;
        // By the C++ type: not every widget class of ours is known to Qt's own casts.
        for (QWidget* widget : settings.view()->tabs().widget(tab)->findChildren<QWidget*>())
            if (auto* typed = dynamic_cast<T*>(widget); typed && widget->isVisibleTo(settings.window()) &&
                                                         widget->isEnabled())
                found << typed;
        return found;
    }
};

TEST_P(SettingsLookTest, EveryTextStandsOutFromTheWindow) {
    for (int tab = 0; tab < 3; ++tab) {
        for (QLabel* label : shown<QLabel>(tab)) {
            if (label->text().isEmpty()) continue;
            const QPalette& palette = label->palette();
            EXPECT_GE(contrast(palette.color(label->foregroundRole()), palette.color(QPalette::Window)), 3)
                << "tab " << tab << ": " << label->text().toStdString();
        }
        for (QAbstractButton* button : shown<QAbstractButton>(tab)) {
            const QPalette& palette = button->palette();
            const bool onWindow = qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button);
            const QColor text = palette.color(onWindow ? QPalette::WindowText : QPalette::ButtonText);
            EXPECT_GE(contrast(text, palette.color(onWindow ? QPalette::Window : QPalette::Button)), 3)
                << "tab " << tab << ": " << button->text().toStdString();
        }
        for (SymbolLabel* symbol : shown<SymbolLabel>(tab))
            EXPECT_GE(contrast(symbol->color(), symbol->palette().color(QPalette::Window)), 3) << "tab " << tab;
    }
}

// The mean lightness of a widget as drawn, from 0 to 255.
double meanGray(QWidget& widget) {
    const QImage image = widget.grab().toImage();
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) sum += qGray(image.pixel(x, y));
    return sum / (image.width() * image.height());
}

TEST_P(SettingsLookTest, TheChosenAppearanceStandsOutFromTheOtherTwo) {
    QToolButton* chosen = nullptr;
    QList<QToolButton*> others;
    for (QToolButton* segment : shown<QToolButton>(0)) {
        if (segment->isChecked())
            chosen = segment;
        else
            others << segment;
    }
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->text().toLower(), GetParam());
    ASSERT_EQ(others.size(), 2);
    for (QToolButton* other : others)
        EXPECT_GE(std::abs(meanGray(*chosen) - meanGray(*other)), 40) << "beside " << other->text().toStdString();
}

TEST_P(SettingsLookTest, EachTabCarriesItsSymbolInTheTitlesColour) {
    QTabWidget& tabs = settings.view()->tabs();
    const QColor title = tabs.palette().color(QPalette::WindowText);
    QList<QImage> drawn;
    for (int tab = 0; tab < tabs.count(); ++tab) {
        const QImage symbol = tabs.tabIcon(tab).pixmap(tabs.iconSize()).toImage();
        int ink = 0;
        for (int y = 0; y < symbol.height(); ++y)
            for (int x = 0; x < symbol.width(); ++x) {
                const QColor pixel = symbol.pixelColor(x, y);
                if (pixel.alpha() < 255) continue;
                ++ink;
                EXPECT_EQ(pixel.rgb(), title.rgb()) << "tab " << tab;
            }
        EXPECT_GT(ink, 10) << "tab " << tab << " has no symbol";
        EXPECT_FALSE(drawn.contains(symbol)) << "tab " << tab << " repeats another's symbol";
        drawn << symbol;
    }
}

TEST_P(SettingsLookTest, EachTabLooksLikeItsPicture) {
    expectLikeReference(settings.view()->tabs().tabBar()->grab().toImage(),
                        shellReference(QString("settings-tabs-%1").arg(GetParam())));
    for (const char* tab : {"general", "recording", "prompts"}) {
        auto& form = static_cast<QScrollArea&>(page(tab));
        settings.view()->tabs().setCurrentWidget(&form);
        scheduler.runUntilIdle();
        // The whole of its content, as if scrolled through.
        expectLikeReference(form.widget()->grab().toImage(),
                            shellReference(QString("settings-%1-%2").arg(tab, GetParam())));
    }
}

INSTANTIATE_TEST_SUITE_P(Looks, SettingsLookTest, ::testing::Values("light", "dark"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace

}  // namespace tellhaven
