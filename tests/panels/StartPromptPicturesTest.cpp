// Renders the three offer cards, light and dark, into the folder named by TELLHAVEN_PICTURES, to be
// looked at; without it there is nothing to do.
#include "panels/StartPromptView.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace tellhaven;

namespace {

using Prompt = StartPromptController::Prompt;

class StartPromptPictures : public ::testing::TestWithParam<Theme::Appearance> {};

TEST_P(StartPromptPictures, EachCard) {
    const QString folder = qEnvironmentVariable("TELLHAVEN_PICTURES");
    if (folder.isEmpty()) GTEST_SKIP() << "TELLHAVEN_PICTURES is not set";
    ASSERT_TRUE(QDir().mkpath(folder));
    const std::pair<const char*, Prompt> cards[] = {
        {"card-call",
         {"mic.fill", "Zoom is using your microphone", "Record this call with Voice Memos? Get everyone's OK first.",
          StartPromptController::Never{"us.zoom.xos", "Zoom"}, "Record", std::nullopt}},
        {"card-meeting",
         {"calendar", "Quarterly planning with the design, research and engineering leads",
          "This meeting is starting. Record it? Get everyone's OK first.", std::nullopt, "Record", std::nullopt}},
        {"card-tip",
         {"heart.fill", "Enjoying Tellhaven?", "It's free. If it's saved you time, you can leave a tip. No pressure.",
          StartPromptController::Never{"tip", ""}, "Leave a Tip", "Don't ask again"}},
    };
    const bool dark = GetParam() == Theme::Appearance::dark;
    for (const auto& [name, prompt] : cards) {
        StartPromptView card(prompt, GetParam(), [] {}, [] {}, [](const QString&) {});
        card.setAttribute(Qt::WA_TranslucentBackground);
        card.show();
        const QString file = QDir(folder).filePath(QString(name) + (dark ? "-dark.png" : "-light.png"));
        EXPECT_TRUE(card.grab().save(file)) << file.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Appearances, StartPromptPictures,
                         ::testing::Values(Theme::Appearance::light, Theme::Appearance::dark),
                         [](const auto& info) { return info.param == Theme::Appearance::dark ? "dark" : "light"; });

}  // namespace
