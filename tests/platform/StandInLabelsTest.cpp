/*
 * Writes a small localisation table into a temporary bundle and checks how StandInLabels picks
 * each text: the language's own entry, then the English entry, then a text built into the code. It
 * also builds a recorder over the same bundle and collects the descriptions in its accessibility
 * tree, to see that a language change reaches both the row descriptions and the controls. A last
 * test checks that the table in the bundle named by TELLHAVEN_STANDIN_BUNDLE can be read.
 */
#include "platform/linux/IcuDateTexts.h"
#include "platform/standin/StandInLabels.h"
#include "platform/standin/StandInRecorder.h"
#include "support/VirtualScheduler.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tellhaven;

namespace {

// A bundle whose table has English, German with a device-specific Done, and French without Delete.
class StandInLabelsTest : public ::testing::Test {
public:
    void SetUp() override {
        // The table sits under Contents/Resources of a Test.app inside the temporary folder, which
        // goes away with the fixture.
        ASSERT_TRUE(QDir(dir.path()).mkpath("Test.app/Contents/Resources"));
        QFile table(bundle() + "/Contents/Resources/Localizable.loctable");
        ASSERT_TRUE(table.open(QIODevice::WriteOnly));
        table.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>en</key><dict>
    <key>AX_DONE_BUTTON</key><string>Done</string>
    <key>DELETE</key><string>Delete</string>
    <key>TRANSCRIPTION_BUTTON_TITLE</key><string>Transcription</string>
  </dict>
  <key>de</key><dict>
    <key>AX_DONE_BUTTON</key><dict><key>NSStringDeviceSpecificRuleType</key>
      <dict><key>iphone</key><string>OK</string><key>mac</key><string>Fertig</string></dict></dict>
    <key>AX_DELETE</key><string>Löschen</string>
    <key>AX_TRANSCRIPTION_AVAILABLE</key><string>Transkription verfügbar</string>
  </dict>
  <key>fr</key><dict>
    <key>AX_DONE_BUTTON</key><dict><key>NSStringDeviceSpecificRuleType</key>
      <dict><key>iphone</key><string>OK</string></dict></dict>
    <key>TRANSCRIPT_VIEW</key><integer>3</integer>
  </dict>
  <key>broken</key><string>not a dictionary</string>
</dict></plist>)");
    }
    QString bundle() const { return dir.path() + "/Test.app"; }
    QTemporaryDir dir;
};

TEST_F(StandInLabelsTest, EachLanguageFallsBackToEnglishThenToTheBuiltInText) {
    const StandInLabels labels(bundle());
    // The entry named broken is a string, not a dictionary, so it is not listed; the other three
    // come back sorted.
    EXPECT_EQ(labels.languages(), (QStringList{"de", "en", "fr"}));
    // Worked through the table: de's Done has a mac variant, Fertig, while fr's has only an iphone
    // variant and falls back to en's Done; fr's TRANSCRIPT_VIEW is an integer and is passed over;
    // the transcript view and availability texts, absent from en, come from the built-in texts.
    struct Case {
        QString language, done, deleteLabel, transcription, transcriptView, available;
    } cases[] = {
        {"en", "Done", "Delete", "Transcription", "Transcript View", "Transcription available"},
        {"de", "Fertig", "Löschen", "Transcription", "Transcript View", "Transkription verfügbar"},
        {"fr", "Done", "Delete", "Transcription", "Transcript View", "Transcription available"},
        {"xx", "Done", "Delete", "Transcription", "Transcript View", "Transcription available"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language.toStdString());
        EXPECT_EQ(labels.done(c.language), c.done);
        EXPECT_EQ(labels.deleteLabel(c.language), c.deleteLabel);
        EXPECT_EQ(labels.transcription(c.language), c.transcription);
        EXPECT_EQ(labels.transcriptView(c.language), c.transcriptView);
        EXPECT_EQ(labels.transcriptionAvailable(c.language), c.available);
    }
}

TEST_F(StandInLabelsTest, WithoutATableOnlyTheEnglishTextsAreLeft) {
    // A bundle path with no table behind it leaves no languages, and every request is answered
    // with the built-in English text.
    const StandInLabels labels(dir.path() + "/Missing.app");
    EXPECT_TRUE(labels.languages().isEmpty());
    EXPECT_EQ(labels.done("de"), "Done");
}

TEST_F(StandInLabelsTest, TheRecorderShowsItsControlsAndRowsInItsLanguage) {
    VirtualScheduler scheduler;
    IcuDateTexts dates("en_US");
    StandInRecorder recorder(scheduler, dates, bundle());
    recorder.open(false);
    recorder.select(recorder.addRecording("Memo", "14 Mar 2026 at 09:00", "0:05", QString("Hallo.")));
    recorder.setLanguage("de");
    // Only the row's transcript mention is told in German, from de's entry; title, date and
    // duration stay as they were given.
    EXPECT_EQ(recorder.rowDescriptions(), QStringList{"Memo, 14 Mar 2026 at 09:00, 0:05, Transkription verfügbar"});

    QStringList descriptions;
    std::function<void(const AXElement&)> walk = [&](const AXElement& e) {
        AXValue value;
        // Reads straight from the recorder, not through an accessibility service, and descends
        // through every element's children from the application element down.
        if (recorder.copyAttribute(e, "AXDescription", value) == AXError::success && value.string())
            descriptions << *value.string();
        recorder.copyAttribute(e, "AXChildren", value);
        for (const auto& child : value.list() ? *value.list() : AXList{}) walk(*child.element());
    };
    walk({recorder.pid(), StandInRecorder::applicationId});
    EXPECT_TRUE(descriptions.contains("Löschen"));
    // The Done button only exists while recording, so the tree is walked again after record() to
    // find its label.
    recorder.record();
    descriptions.clear();
    walk({recorder.pid(), StandInRecorder::applicationId});
    EXPECT_TRUE(descriptions.contains("Fertig"));
    // Only the mac variant is used, and no English text is left among the descriptions.
    EXPECT_FALSE(descriptions.contains("Done"));
}

TEST(StandInBundle, TheBuiltTableIsReadable) {
    // Only checks that en is among the languages read from the bundle given by
    // TELLHAVEN_STANDIN_BUNDLE.
    EXPECT_TRUE(StandInLabels(TELLHAVEN_STANDIN_BUNDLE).languages().contains("en"));
}

}  // namespace
