/*
 * Tests the about panel. The credits HTML is parsed back through a QTextDocument into paragraph
 * texts and anchor fragments, so the checks follow what a reader sees and not the markup. The
 * credits change with an optional tip URL. A fixture builds the panel over a fake workspace and
 * fake system info, then checks that the panel reuses one window, shows the version and the
 * credits, and passes an activated link to the workspace.
 */
#include "shell/AboutPanel.h"
#include "support/FakeSystemInfo.h"
#include "support/FakeWorkspace.h"
#include "support/QtPrinters.h"

#include <QApplication>
#include <QLabel>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QWidget>

#include <gtest/gtest.h>

using namespace tellhaven;

namespace {

// The whole privacy paragraph, compared in both credit variants; it always comes third, before any
// tip paragraph.
const QString privacy =
    "Privacy: Your audio and recording names never leave your Mac. Tellhaven doesn't record them, and saves "
    "transcripts only if you turn that on. The mic level only draws the waveform.";

// The credits as a reader sees them: one text per paragraph.
QStringList paragraphs(const QString& html) {
    // Qt's rich-text engine gives one QTextBlock per paragraph, so entities and tags never reach
    // the compared text.
    QTextDocument document;
    document.setHtml(html);
    QStringList found;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) found << block.text();
    return found;
}

// Every link of the credits, with the text that carries it.
QStringList links(const QString& html) {
    // A fragment is a run of one character format, so each anchor yields its text and href as one
    // entry, such as "leave a tip -> href".
    QTextDocument document;
    document.setHtml(html);
    QStringList found;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isAnchor())
                found << it.fragment().text() + " -> " + it.fragment().charFormat().anchorHref();
    return found;
}

TEST(AboutCredits, WithoutATipPageTheyEndWithPrivacy) {
    const QStringList credits = paragraphs(AboutPanel::credits(std::nullopt));

    // A fatal assertion, since the indexed checks below would read past the list otherwise.
    ASSERT_EQ(credits.size(), 3);
    EXPECT_TRUE(credits[0].contains("not affiliated with or endorsed by Apple")) << credits[0].toStdString();
    EXPECT_TRUE(credits[1].contains("trademarks")) << credits[1].toStdString();
    EXPECT_EQ(credits[2], privacy);
    // With no tip URL the credits carry no anchor at all.
    EXPECT_EQ(links(AboutPanel::credits(std::nullopt)), QStringList{});
}

TEST(AboutCredits, WithATipPageTheyInviteATip) {
    // The quote and angle bracket in the query check that the URL is escaped into the href
    // attribute; the parsed href must equal the fully encoded form.
    const QUrl tip("https://ardenwick.com/tellhaven/tip?from=about&x=\"<b>");
    const QString html = AboutPanel::credits(tip);

    const QStringList credits = paragraphs(html);
    ASSERT_EQ(credits.size(), 4);
    EXPECT_EQ(credits[2], privacy);
    EXPECT_EQ(credits[3], "Tellhaven is free. If it saves you time, leave a tip.");
    // Exactly one link, carried by the words "leave a tip".
    EXPECT_EQ(links(html), QStringList{"leave a tip -> " + tip.toString(QUrl::FullyEncoded)});
}

TEST(AboutCredits, EveryParagraphIsCentredAndSixApart) {
    QTextDocument document;
    document.setHtml(AboutPanel::credits(QUrl("https://ardenwick.com/tellhaven/tip")));
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // Only the horizontal alignment bits are compared, so any vertical flag is ignored.
        EXPECT_EQ(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter) << block.text().toStdString();
        // Paragraphs are spaced by a bottom margin of 6 alone; a zero top margin keeps the first
        // paragraph flush.
        EXPECT_EQ(block.blockFormat().bottomMargin(), 6);
        EXPECT_EQ(block.blockFormat().topMargin(), 0);
    }
}

class AboutPanelTest : public ::testing::Test {
protected:
    // Finds the label by object name in the panel's current window; null when no label has that
    // name.
    QLabel* label(const char* name) const { return panel.window()->findChild<QLabel*>(name); }

    FakeWorkspace workspace;
    FakeSystemInfo system;
    const QUrl tip{"https://ardenwick.com/tellhaven/tip"};
    // Declared after workspace, system and tip, so those are built before the panel that takes
    // them.
    AboutPanel panel{workspace, system, tip};
};

TEST_F(AboutPanelTest, OneWindowShowsTheVersionAndTheCredits) {
    // Set before show, since the version label is read when the window is shown.
    system.version = "1.2";
    system.build = "57";
    panel.show();
    QWidget* first = panel.window();
    // Closing only hides it; the second show must bring back this same window.
    first->close();
    panel.show();

    EXPECT_EQ(panel.window(), first) << "a second window";
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->windowTitle(), "About Tellhaven");
    EXPECT_EQ(label("version")->text(), "Version 1.2 (57)");
    EXPECT_EQ(label("credits")->text(), AboutPanel::credits(tip));
    // 10.5 scaled by 72/96, which is 7.875 points.
    EXPECT_DOUBLE_EQ(label("credits")->font().pointSizeF(), 10.5 * 72 / 96);
}

TEST_F(AboutPanelTest, TheTipLinkOpensWithTheDesktop) {
    panel.show();
    // Emits the label's signal directly, as a click on the link would, with the href in its
    // encoded form.
    emit label("credits")->linkActivated(tip.toString(QUrl::FullyEncoded));

    // The workspace gets one open, decoded back to the same QUrl.
    EXPECT_EQ(workspace.openedURLs, std::vector<QUrl>{tip});
}

}  // namespace
