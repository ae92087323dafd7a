/*
 * Tests VoiceMemosLabels, which finds the recorder's bundle through the workspace, reads its
 * Localizable.loctable through Bundles and gathers each label's text in every language, falling
 * back to one English string when nothing usable is read. Tables are written into a temporary
 * directory in XML or binary form, and CountingBundles counts how often a table is read from disk.
 * The static helpers stamp, begins and holds split a recordings-list row description into
 * comma-ended parts and are checked against tables of rows, including combining marks, non-Latin
 * scripts and Prepend characters.
 */
#include "automation/VoiceMemosLabels.h"
#include "platform/linux/PlistBundles.h"
#include "support/FakeWorkspace.h"
#include "support/PlistFiles.h"
#include "support/QtPrinters.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

using namespace tellhaven;

namespace {

using Labels = QSet<QString>;
using Accessor = const Labels& (VoiceMemosLabels::*)() const;

// A pointer to a const member function lets one loop call every label set and compare it with its
// fallback.
struct LabelSet {
    const char* name;
    Accessor accessor;
    const char* fallback;
};

const LabelSet labelSets[] = {
    {"done", &VoiceMemosLabels::done, "Done"},
    {"delete", &VoiceMemosLabels::delete_, "Delete"},
    {"transcriptView", &VoiceMemosLabels::transcriptView, "Transcript View"},
    {"transcriptionButton", &VoiceMemosLabels::transcriptionButton, "Transcription"},
    {"transcriptionAvailable", &VoiceMemosLabels::transcriptionAvailable, "Transcription available"},
};

// Counts the table reads that reach the disk.
class CountingBundles final : public Bundles {
public:
    // Only readPropertyList is counted; locating files and the info dictionary pass straight to
    // files.
    std::optional<QString> urlForResource(const QString& bundle, const QString& name, const QString& ext) override {
        return files.urlForResource(bundle, name, ext);
    }
    std::optional<QVariant> readPropertyList(const QString& file) override {
        ++reads;
        return files.readPropertyList(file);
    }
    std::optional<QVariantMap> infoDictionary(const QString& bundle) override { return files.infoDictionary(bundle); }

    PlistBundles files;
    // Atomic because the threads in the first-use test may reach the read at the same moment.
    std::atomic<int> reads = 0;
};

class VoiceMemosLabelsTest : public ::testing::Test {
protected:
    QString bundle() const { return dir.filePath("Voice Memos.app"); }
    QString tablePath() const { return bundle() + "/Contents/Resources/Localizable.loctable"; }
    // Writes the table where the bundle keeps its resources and points the recorder's bundle id at
    // the temporary bundle.
    void install(const QByteArray& table) {
        writeFile(tablePath(), table);
        workspace.locations["com.apple.VoiceMemos"] = bundle();
    }

    QTemporaryDir dir;
    FakeWorkspace workspace;
    CountingBundles bundles;
    // Declared after workspace and bundles, so both exist when labels takes them.
    VoiceMemosLabels labels{workspace, bundles};
};

TEST_F(VoiceMemosLabelsTest, TheRecordersTableGivesEveryLanguagesLabels) {
    // Each set gathers the label's text from every language in the table, English included.
    workspace.locations["com.apple.VoiceMemos"] = TELLHAVEN_STANDIN_BUNDLE;

    EXPECT_EQ(labels.done(), Labels({"Done", "Fertig", "Terminé", "完了"}));
    EXPECT_EQ(labels.delete_(), Labels({"Delete", "Löschen", "Supprimer", "Supprimer l’enregistrement", "削除"}));
    EXPECT_EQ(labels.transcriptView(),
              Labels({"Transcript View", "Transkriptansicht", "Vue de la transcription", "文字起こし表示"}));
    EXPECT_EQ(labels.transcriptionButton(), Labels({"Transcription", "Transkription", "文字起こし"}));
    EXPECT_EQ(labels.transcriptionAvailable(),
              Labels({"Transcription available", "Transkription verfügbar", "Transcription disponible"}));
}

TEST_F(VoiceMemosLabelsTest, WithoutAUsableTableEverySetHoldsOnlyItsFallback) {
    // A well-formed binary table; the table-missing case installs and then removes it, so only the
    // missing file makes that case fail.
    const QByteArray valid = encodePlist(
        plistXml("<dict><key>de</key><dict><key>AX_DONE_BUTTON</key><string>Fertig</string></dict></dict>"),
        PlistFormat::binary);
    struct Case {
        const char* name;
        std::function<void()> arrange;
    };
    // Each case leaves no bundle, no file, an unreadable file or only entries of the wrong shape,
    // and none yields any label beyond the fallback.
    const Case cases[] = {
        {"not installed", [] {}},
        {"bundle missing", [&] { workspace.locations["com.apple.VoiceMemos"] = dir.filePath("Gone.app"); }},
        {"table missing",
         [&] {
             install(valid);
             QFile::remove(tablePath());
         }},
        {"malformed", [&] { install("Fertig, Löschen"); }},
        {"truncated", [&] { install(valid.first(valid.size() - 1)); }},
        {"root is an array",
         [&] { install(plistXml("<array><dict><key>AX_DONE_BUTTON</key><string>Fertig</string></dict></array>")); }},
        {"a language is a string", [&] { install(plistXml("<dict><key>de</key><string>Fertig</string></dict>")); }},
    };
    for (const Case& c : cases) {
        // Cleared so a location set by an earlier case does not carry over; the not-installed case
        // then has no bundle at all.
        workspace.locations.clear();
        c.arrange();
        // A fresh object per case, so sets read in an earlier case are not reused.
        const VoiceMemosLabels fresh(workspace, bundles);
        for (const LabelSet& set : labelSets)
            EXPECT_EQ((fresh.*set.accessor)(), Labels({set.fallback})) << c.name << ": " << set.name;
    }
}

class VoiceMemosLabelsFormatTest : public VoiceMemosLabelsTest, public ::testing::WithParamInterface<PlistFormat> {};

TEST_P(VoiceMemosLabelsFormatTest, SkipsEntriesOfUnexpectedShapeOneByOne) {
    // As the expectations show, English gives Done plus Delete and Remove, since both AX_DELETE
    // and DELETE feed the delete set, and en-GB's repeated Done collapses in the set. French takes
    // the mac variant of a device-specific rule, while Japanese has only an iphone variant, adds
    // no done text and keeps its DELETE. Italian's rule holds a non-string value and Spanish's
    // rule is a string, so both are dropped whole. Dutch lacks the rule key. German's integer and
    // array values and Korean's string language are skipped while the other entries still count.
    install(encodePlist(plistXml(R"(<dict>
  <key>en</key><dict>
    <key>AX_DONE_BUTTON</key><string>Done</string>
    <key>AX_DELETE</key><string>Delete</string>
    <key>DELETE</key><string>Remove</string>
  </dict>
  <key>en-GB</key><dict><key>AX_DONE_BUTTON</key><string>Done</string></dict>
  <key>fr</key><dict>
    <key>AX_DONE_BUTTON</key><dict><key>NSStringDeviceSpecificRuleType</key>
      <dict><key>iphone</key><string>OK</string><key>mac</key><string>Terminé</string></dict></dict>
  </dict>
  <key>ja</key><dict>
    <key>AX_DONE_BUTTON</key><dict><key>NSStringDeviceSpecificRuleType</key>
      <dict><key>iphone</key><string>完了する</string></dict></dict>
    <key>DELETE</key><string>削除</string>
  </dict>
  <key>it</key><dict>
    <key>AX_DONE_BUTTON</key><dict><key>NSStringDeviceSpecificRuleType</key>
      <dict><key>mac</key><string>Fine</string><key>watch</key><integer>3</integer></dict></dict>
  </dict>
  <key>es</key><dict>
    <key>AX_DONE_BUTTON</key><dict><key>NSStringDeviceSpecificRuleType</key><string>OK</string></dict>
  </dict>
  <key>nl</key><dict>
    <key>AX_DONE_BUTTON</key><dict><key>mac</key><string>Gereed</string></dict>
  </dict>
  <key>de</key><dict>
    <key>AX_DONE_BUTTON</key><integer>1</integer>
    <key>AX_DELETE</key><array><string>Löschen</string></array>
  </dict>
  <key>ko</key><string>완료</string>
</dict>)"),
                        GetParam()));

    EXPECT_EQ(labels.done(), Labels({"Done", "Terminé"}));
    EXPECT_EQ(labels.delete_(), Labels({"Delete", "Remove", "削除"}));
    // No entry feeds transcriptView, so it holds only its fallback.
    EXPECT_EQ(labels.transcriptView(), Labels({"Transcript View"}));
}

// Both encodings must yield the same sets.
INSTANTIATE_TEST_SUITE_P(Formats, VoiceMemosLabelsFormatTest,
                         ::testing::Values(PlistFormat::xml, PlistFormat::binary));

TEST_F(VoiceMemosLabelsTest, EachSetReadsTheTableOnceOnItsFirstUse) {
    workspace.locations["com.apple.VoiceMemos"] = TELLHAVEN_STANDIN_BUNDLE;
    // Nothing is read when the object is built.
    EXPECT_EQ(bundles.reads, 0);

    std::vector<std::thread> threads;
    std::vector<const Labels*> seen(8);
    // Eight threads make the first call at once; seen records the address each one got.
    for (std::size_t i = 0; i < seen.size(); ++i) threads.emplace_back([&, i] { seen[i] = &labels.done(); });
    for (auto& thread : threads) thread.join();
    // One read means the set was built once and shared, not once per thread.
    EXPECT_EQ(bundles.reads, 1);
    // Every thread got the same object that later calls return.
    for (const Labels* set : seen) EXPECT_EQ(set, &labels.done());
    EXPECT_EQ(labels.done().size(), 4);

    // Five reads after the two passes: done's set is not read again, each of the other four sets
    // reads the table once on its first use, and the second pass reads nothing.
    for (const LabelSet& set : labelSets) (labels.*set.accessor)();
    for (const LabelSet& set : labelSets) (labels.*set.accessor)();
    EXPECT_EQ(bundles.reads, 5);
}

// Rows are recordings-list descriptions: title, date and time text, further parts.
struct StampCase {
    const char* name;
    QString row;
    QString title;
    // nullopt where the row does not begin with the title or nothing but punctuation and spaces
    // follows it.
    std::optional<QString> stamp;
};

// Cafe followed by U+0301, a combining acute accent, so the last visible character is é spelled
// with two code points.
const QString decomposedCafe = QString("Cafe") + QChar(0x0301);

// The cases show that the stamp is the first non-empty part after the title, skipping leading
// spaces, dashes, commas and emoji, with trailing no-break space, tab and em space trimmed but a
// line break kept. Only an ASCII comma ends a part, so 、 stays inside. A title fails when a
// letter, digit, Arabic-Indic digit, fraction or combining mark follows it, and a composed title
// matches a decomposed row.
const StampCase stampCases[] = {
    {"typical row", "Weekly sync, 14 March 2025 at 09:12, 3:05", "Weekly sync", "14 March 2025 at 09:12"},
    {"empty title", "Memo, Today, 0:05", "", std::nullopt},
    {"row is the title", "Memo", "Memo", std::nullopt},
    {"digit after the title", "Memo 12, Today", "Memo 1", std::nullopt},
    {"title elsewhere than the start", "My Memo, Today", "Memo", std::nullopt},
    {"case differs", "memo, Today", "Memo", std::nullopt},
    {"empty part skipped", "Memo, , Today, 0:05", "Memo", "Today"},
    {"dash and spaces skipped", "Memo – Yesterday at 8:15 PM, 0:42", "Memo", "Yesterday at 8:15 PM"},
    {"nothing after the title but punctuation", "Memo, , —", "Memo", std::nullopt},
    {"no comma after the stamp", "Memo, Today", "Memo", "Today"},
    {"no-break space and tab trimmed", QString("Memo, Today") + QChar(0x00A0) + "\t" + QChar(0x2003) + ", 0:05",
     "Memo", "Today"},
    {"line break kept", "Memo, Today\n, 0:05", "Memo", "Today\n"},
    {"Japanese title and stamp", "会議, 3月14日 9:12, 0:42", "会議", "3月14日 9:12"},
    {"Japanese title followed by a letter", "会議2, 今日", "会議", std::nullopt},
    {"Japanese comma is not a comma", "会議、今日、0:42", "会議", "今日、0:42"},
    {"Arabic-Indic digits start the stamp", "Memo, ١٤ مارس, 0:42", "Memo", "١٤ مارس"},
    {"Arabic-Indic digit after the title", "Memo١, Today", "Memo", std::nullopt},
    {"vulgar fraction after the title is a number", "Memo½, Today", "Memo", std::nullopt},
    {"combining accent belongs to the last letter", decomposedCafe + ", Today", "Cafe", std::nullopt},
    {"accented letter after the title", decomposedCafe + ", Today", "Caf", std::nullopt},
    {"composed title, decomposed row", decomposedCafe + ", Today", "Café", "Today"},
    {"letter outside the basic plane after the title", "Memo\U0001D400, Today", "Memo", std::nullopt},
    {"emoji in the title", "Memo 🎙, Today", "Memo 🎙", "Today"},
    {"emoji before the stamp skipped", "Memo, 🎙 Today", "Memo", "Today"},
};

TEST(VoiceMemosLabelsStamp, TakesTheTextAfterTheTitleUpToTheNextComma) {
    for (const StampCase& c : stampCases) {
        EXPECT_EQ(VoiceMemosLabels::stamp(c.row, c.title), c.stamp) << c.name;
        // A stamp exists only where the row begins with the title.
        if (c.stamp) {
            EXPECT_TRUE(VoiceMemosLabels::begins(c.row, c.title)) << c.name;
        }
    }
}

TEST(VoiceMemosLabelsStamp, ARowBeginsWithATitleThatNoLetterOrNumberFollows) {
    struct Case {
        QString row;
        QString title;
        bool begins;
    };
    // An underscore, a dash, 、 or the end of the row may follow the title; a digit or a combining
    // mark may not, nor may an empty title or row. Of the decomposed Cafe rows, only the title
    // spelled the same way matches.
    const Case cases[] = {
        {"Memo, Today", "Memo", true},
        {"Memo — Today", "Memo", true},
        {"Memo", "Memo", true},
        {"Memo_1, Today", "Memo", true},
        {"Memo 12, Today", "Memo 1", false},
        {"Memo", "", false},
        {"", "Memo", false},
        {"Mem", "Memo", false},
        {"会議2", "会議", false},
        {"会議、今日", "会議", true},
        {"Memo١", "Memo", false},
        {decomposedCafe + ", Today", "Cafe", false},
        {decomposedCafe + ", Today", "Caf", false},
        {decomposedCafe + ", Today", decomposedCafe, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VoiceMemosLabels::begins(c.row, c.title), c.begins)
            << c.row.toStdString() << " / " << c.title.toStdString();
}

TEST(VoiceMemosLabelsStamp, ARowHoldsAStampAsOneOfItsTrimmedParts) {
    struct Case {
        QString row;
        QString stamp;
        bool holds;
    };
    // Some part must equal the stamp once spaces, no-break spaces and tabs are trimmed, in any
    // position, the title's own part included. A line break is not trimmed, extra text such as (2)
    // fails, and composed and decomposed forms compare equal.
    const Case cases[] = {
        {"Memo, Yesterday at 8:15 PM, 0:42", "Yesterday at 8:15 PM", true},
        {"Memo, Yesterday at 8:15 PM (2), 0:42", "Yesterday at 8:15 PM", false},
        {"Memo, Yesterday at 8:15 PM", "Yesterday", false},
        {"Yesterday at 8:15 PM, 0:42", "Yesterday at 8:15 PM", true},
        {"Memo, 0:42, Yesterday at 8:15 PM", "Yesterday at 8:15 PM", true},
        {QString("Memo,") + QChar(0x00A0) + "Yesterday\t, 0:42", "Yesterday", true},
        {"Memo,\nYesterday, 0:42", "Yesterday", false},
        {"Memo, , Today", "Today", true},
        {"Memo, Today, Transcription available", "Transcription available", true},
        {decomposedCafe + " 9:00, 0:42", "Café 9:00", true},
        {"", "Today", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VoiceMemosLabels::holds(c.row, c.stamp), c.holds)
            << c.row.toStdString() << " / " << c.stamp.toStdString();
}

// A Prepend character (an Arabic number sign, say) joins the character after it into one, which
// must never hide a comma: every comma ends a part.
TEST(VoiceMemosLabelsStamp, ACommaEndsAPartWhateverCharacterPrecedesIt) {
    const char32_t prependSigns[] = {0x0600, 0x0605, 0x06DD, 0x070F, 0x0890, 0x08E2, 0x110BD, 0x110CD};
    // Each sign is tried in every position a comma can follow: after the title, after the stamp
    // and inside the title.
    for (char32_t sign : prependSigns) {
        const QString x = QString::fromUcs4(&sign, 1);
        // Prints the code point in hex with any failure in this pass.
        SCOPED_TRACE(QString::number(sign, 16).toStdString());
        EXPECT_EQ(VoiceMemosLabels::stamp("Memo" + x + ", Today, 0:05", "Memo" + x), QString("Today"));
        EXPECT_TRUE(VoiceMemosLabels::begins("Memo" + x + ", Today", "Memo" + x));
        EXPECT_EQ(VoiceMemosLabels::stamp("Memo, Today" + x + ", 0:05", "Memo"), "Today" + x);
        EXPECT_EQ(VoiceMemosLabels::stamp("Memo" + x + ",, Today", "Memo" + x), QString("Today"));
        // A title that holds such a comma itself.
        EXPECT_EQ(VoiceMemosLabels::stamp("A" + x + ",B, Today", "A" + x + ",B"), QString("Today"));
        EXPECT_TRUE(VoiceMemosLabels::holds("Memo" + x + ", Today, 0:05", "Today"));
        EXPECT_TRUE(VoiceMemosLabels::holds("Memo" + x + ", Today, 0:05", "Memo" + x));
        EXPECT_TRUE(VoiceMemosLabels::holds("Memo, Today" + x + ", 0:05", "0:05"));
        // A text that spans a comma is never one part, so it is not held even though the row
        // starts with it.
        EXPECT_FALSE(VoiceMemosLabels::holds("Memo" + x + ", Today", "Memo" + x + ", Today"));
    }
}

}  // namespace
