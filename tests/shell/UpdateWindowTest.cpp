/*
 * Checks the update window's states. Each show call sets the headline, the detail, the release
 * notes and the buttons. Only the found-update state holds a download action; Download runs it
 * once, and any later state discards it. The helpers read what a user would see: a label's text or
 * "(hidden)", the visible buttons, and a press on a visible button by its title.
 */
#include "shell/UpdateWindow.h"
#include "support/QtPrinters.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace tellhaven;

namespace {

class UpdateWindowTest : public ::testing::Test {
protected:
    QString text(const char* name) const {
        auto* label = window.findChild<QLabel*>(name);
        // isVisibleTo asks whether the label would show along with the window, so it answers even
        // while the window itself is hidden.
        return label->isVisibleTo(&window) ? label->text() : QString("(hidden)");
    }
    // The buttons a user can press, in order.
    QStringList buttons() const {
        QStringList shown;
        for (auto* button : window.findChildren<QPushButton*>())
            if (button->isVisibleTo(&window)) shown << button->text();
        return shown;
    }
    void press(const QString& title) {
        for (auto* button : window.findChildren<QPushButton*>())
            if (button->text() == title && button->isVisible()) return QTest::mouseClick(button, Qt::LeftButton);
        ADD_FAILURE() << "no button " << title.toStdString();
    }

    UpdateWindow window;
    // The notes carry markup to show that they are displayed as plain text.
    const UpdateRelease release{QVersionNumber(0, 2, 0), "<b>Faster</b> naming.\nFewer clicks.",
                                QUrl("https://ardenwick.com/Tellhaven-0.2.0.tar.gz"), QByteArray(32, 'h'), 10};
};

TEST_F(UpdateWindowTest, EachStateSaysWhatTheCheckCameTo) {
    struct Case {
        std::function<void(UpdateWindow&)> show;
        QString headline;
        QString detail;
        QStringList buttons;
    };
    // All states are shown in turn on one window, so each must hide what the one before showed,
    // such as the detail; the notes stay hidden throughout.
    for (const Case& c : {
             Case{[](UpdateWindow& w) { w.showChecking(); }, "Checking for updates…", "(hidden)", {}},
             Case{[](UpdateWindow& w) { w.showUpToDate(); }, "You're up to date.", "(hidden)", {"OK"}},
             Case{[](UpdateWindow& w) { w.showCheckFailed("The update server didn't answer in time."); },
                  "Couldn't check for updates.", "The update server didn't answer in time.", {"OK"}},
             Case{[this](UpdateWindow& w) { w.showDownloadFailed(release, "The file couldn't be written."); },
                  "Couldn't download Tellhaven 0.2.0.", "The file couldn't be written.", {"OK"}},
         }) {
        c.show(window);
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(text("headline"), c.headline);
        EXPECT_EQ(text("detail"), c.detail) << c.headline.toStdString();
        EXPECT_EQ(buttons(), c.buttons) << c.headline.toStdString();
        EXPECT_FALSE(window.findChild<QPlainTextEdit*>("notes")->isVisibleTo(&window));
    }
}

TEST_F(UpdateWindowTest, ANewerReleaseShowsItsNotesAsPlainText) {
    window.showUpdateFound(release, QVersionNumber(0, 1, 0), [] {});

    EXPECT_EQ(text("headline"), "Tellhaven 0.2.0 is available. You have 0.1.0.");
    auto* notes = window.findChild<QPlainTextEdit*>("notes");
    EXPECT_TRUE(notes->isVisibleTo(&window));
    // The markup comes through as literal text.
    EXPECT_EQ(notes->toPlainText(), "<b>Faster</b> naming.\nFewer clicks.");
    EXPECT_EQ(buttons(), (QStringList{"Later", "Download…"}));
}

// Later hides the window without downloading; Download hides it and runs the action once.
TEST_F(UpdateWindowTest, DownloadStartsTheDownloadOnceAndLaterNothing) {
    int downloads = 0;
    window.showUpdateFound(release, QVersionNumber(0, 1, 0), [&] { ++downloads; });
    press("Later");
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(downloads, 0);

    window.showUpdateFound(release, QVersionNumber(0, 1, 0), [&] { ++downloads; });
    press("Download…");
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(downloads, 1);

    // A later state leaves no download behind to start.
    window.showUpdateFound(release, QVersionNumber(0, 1, 0), [&] { ++downloads; });
    // Showing another state drops the pending action, so OK there downloads nothing.
    window.showUpToDate();
    press("OK");
    EXPECT_EQ(downloads, 1);
}

}  // namespace
