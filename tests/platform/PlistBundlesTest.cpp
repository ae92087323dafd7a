/*
 * Tests PlistBundles reading property lists in XML and binary form into QVariant trees, refusing
 * anything partial, malformed or able to exhaust libplist, and finding resources and Info.plist in
 * a bundle folder. Binary files with shapes no writer emits are built by hand: graphs of arrays by
 * binaryArrays, and NUL code units patched into strings by binaryWithNul. Each read goes through
 * one fixture file in a temporary folder.
 */
#include "platform/linux/PlistBundles.h"
#include "support/PlistFiles.h"
#include "support/QtPrinters.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace tellhaven;

namespace {

// A binary property list of arrays only: object i holds references to `children[i]`; object 0
// is the top. Lets a test describe object graphs that no writer would produce.
QByteArray binaryArrays(const std::vector<std::vector<quint32>>& children) {
    // Appends the low `size` bytes of value, most significant first, as every integer in the
    // binary format is big-endian.
    auto bigEndian = [](QByteArray& out, quint64 value, int size) {
        for (int i = size - 1; i >= 0; --i) out.append(char((value >> (8 * i)) & 0xff));
    };
    QByteArray out("bplist00");
    std::vector<quint64> offsets;
    for (const auto& refs : children) {
        // Records where object i starts; the offset table written after the objects lists these so
        // that reference i finds object i.
        offsets.push_back(quint64(out.size()));
        // An array marker with the count in its low four bits, so each object here holds fewer
        // than 15 references, each written in four bytes.
        out.append(char(0xA0 | refs.size()));
        for (quint32 ref : refs) bigEndian(out, ref, 4);
    }
    const auto table = quint64(out.size());
    for (quint64 offset : offsets) bigEndian(out, offset, 4);
    // The 32-byte trailer: six unused bytes, offset and reference sizes, object count, the top
    // object's index 0, and where the offset table starts.
    out.append(QByteArray(6, '\0'));
    out.append(char(4));  // offset size
    out.append(char(4));  // reference size
    bigEndian(out, children.size(), 8);
    bigEndian(out, 0, 8);
    bigEndian(out, table, 8);
    return out;
}

// chain(3, 2) gives {{1, 1}, {2, 2}, {}}: each object refers referencesToNext times to the next
// and the last is empty. With two references per level, 40 levels reach the last array by 2^39
// paths.
std::vector<std::vector<quint32>> chain(quint32 length, int referencesToNext) {
    std::vector<std::vector<quint32>> children(length);
    for (quint32 i = 0; i + 1 < length; ++i) children[i].assign(referencesToNext, i + 1);
    return children;
}

// The property list of `body` in binary form, with each "~" of `text`, one of its strings, turned
// into a NUL code unit, which no writer would store. Beyond ASCII the string is stored as UTF-16.
QByteArray binaryWithNul(const QByteArray& body, const QString& text) {
    // An all-ASCII string is searched for one byte per character; otherwise each character takes
    // two bytes, high byte first, matching the binary form's UTF-16 strings.
    const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    QByteArray stored, withNul;
    for (QChar c : text) {
        // Only the patched copy gets the zero unit; `stored` keeps the original so it can be found
        // in the encoded file. For "Do~ne", stored is "Do~ne" and withNul is "Do", a zero byte,
        // "ne".
        const char16_t unit = c == u'~' ? 0 : c.unicode();
        if (!ascii) {
            stored.append(char(c.unicode() >> 8));
            withNul.append(char(unit >> 8));
        }
        stored.append(char(c.unicode() & 0xff));
        withNul.append(char(unit & 0xff));
    }
    QByteArray binary = encodePlist(plistXml(body), PlistFormat::binary);
    // Only the first occurrence is replaced; the process stops if the text is not found, so a case
    // can never pass unpatched.
    const qsizetype at = binary.indexOf(stored);
    if (at < 0) qFatal("the binary form does not hold %s", qPrintable(text));
    return binary.replace(at, stored.size(), withNul);
}

// nestedXmlArrays(2) wraps <array><array></array></array> as a whole property list.
QByteArray nestedXmlArrays(int depth) {
    return plistXml(QByteArray("<array>").repeated(depth) + QByteArray("</array>").repeated(depth));
}

// One dictionary holding every value kind, read in both formats; its name mixes accented and CJK
// characters, so the binary form stores it as UTF-16.
const QByteArray everyKind = plistXml(R"(<dict>
  <key>name</key><string>Mémo 会議</string>
  <key>empty</key><string></string>
  <key>count</key><integer>42</integer>
  <key>offset</key><integer>-7</integer>
  <key>ratio</key><real>0.25</real>
  <key>on</key><true/>
  <key>off</key><false/>
  <key>blob</key><data>AAEC/w==</data>
  <key>when</key><date>2025-03-14T09:12:30Z</date>
  <key>list</key><array><string>a</string><integer>1</integer><dict/></array>
  <key>nested</key><dict><key>k</key><string>v</string></dict>
</dict>)");

class PlistBundlesTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    // Each call overwrites the same fixture file before reading it back.
    std::optional<QVariant> read(const QByteArray& bytes) {
        writeFile(path("fixture.plist"), bytes);
        return bundles.readPropertyList(path("fixture.plist"));
    }

    QTemporaryDir dir;
    PlistBundles bundles;
};

class PlistBundlesFormatTest : public PlistBundlesTest, public ::testing::WithParamInterface<PlistFormat> {};

TEST_P(PlistBundlesFormatTest, ReadsEveryKindOfValueIntoAVariantTree) {
    const auto value = read(encodePlist(everyKind, GetParam()));

    ASSERT_TRUE(value.has_value());
    const QVariantMap expected{
        {"name", QString("Mémo 会議")},
        {"empty", QString()},
        {"count", qlonglong(42)},
        {"offset", qlonglong(-7)},
        {"ratio", 0.25},
        {"on", true},
        {"off", false},
        {"blob", QByteArray("\x00\x01\x02\xff", 4)},
        {"when", QDateTime(QDate(2025, 3, 14), QTime(9, 12, 30), Qt::UTC)},
        {"list", QVariantList{QString("a"), qlonglong(1), QVariantMap()}},
        {"nested", QVariantMap{{"k", QString("v")}}},
    };
    // Integers must come back as qlonglong, data as QByteArray and the date as a UTC QDateTime.
    EXPECT_EQ(*value, QVariant(expected));
    // Equal values of another type would pass the comparison above.
    const QVariantMap read = value->toMap();
    for (auto it = expected.begin(); it != expected.end(); ++it)
        EXPECT_EQ(read.value(it.key()).typeId(), it.value().typeId()) << it.key().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Formats, PlistBundlesFormatTest, ::testing::Values(PlistFormat::xml, PlistFormat::binary));

TEST_F(PlistBundlesTest, AnythingButAWholePropertyListReadsAsNone) {
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // binaryArrays({{7}}) holds one array whose only reference names object 7, which does not
    // exist.
    const Case cases[] = {
        {"empty file", ""},
        {"plain text", "Done, Delete, Transcription"},
        {"XML cut inside the root", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>en</key><dict>"},
        {"XML with a stray tag", plistXml("<dict><key>en</key><stray/></dict>")},
        {"binary header alone", "bplist00"},
        {"binary header and a garbage trailer", "bplist00" + QByteArray(40, '\xff')},
        {"binary reference past the last object", binaryArrays({{7}})},
    };
    for (const Case& c : cases) EXPECT_EQ(read(c.bytes), std::nullopt) << c.name;

    // A missing file and a folder both read as nothing rather than failing.
    EXPECT_EQ(bundles.readPropertyList(path("missing.plist")), std::nullopt);
    EXPECT_EQ(bundles.readPropertyList(dir.path()), std::nullopt);
}

TEST_F(PlistBundlesTest, TruncatedFilesReadAsNone) {
    const QByteArray binary = encodePlist(everyKind, PlistFormat::binary);
    // Every prefix of the binary form, from empty up to one byte short, must be refused; ASSERT
    // stops at the first that isn't, so one fault doesn't report thousands of times.
    for (qsizetype length = 0; length < binary.size(); ++length)
        ASSERT_EQ(read(binary.first(length)), std::nullopt) << "binary cut at " << length;

    // libplist forgives a missing closing "</plist>", so cut anywhere before the root's end.
    const qsizetype rootEnd = everyKind.lastIndexOf("</dict>");
    for (qsizetype length = 0; length < rootEnd; ++length)
        ASSERT_EQ(read(everyKind.first(length)), std::nullopt) << "XML cut at " << length;
}

// A file that would make libplist recurse until the stack ends, or build a tree larger than
// memory, is refused before libplist sees it; ordinary nesting and sharing are read.
TEST_F(PlistBundlesTest, RefusesFilesThatWouldExhaustTheParser) {
    struct Case {
        const char* name;
        QByteArray bytes;
        bool readable;
    };
    // Deep cases check a depth limit, the doubling and cycle cases a limit on how many objects the
    // tree would hold; an object referenced twice, giving just two copies, stays readable.
    const Case cases[] = {
        {"XML nested 200 deep", nestedXmlArrays(200), true},
        {"XML nested 100000 deep", nestedXmlArrays(100000), false},
        {"binary nested 200 deep", binaryArrays(chain(200, 1)), true},
        {"binary nested 100000 deep", binaryArrays(chain(100000, 1)), false},
        {"binary object referenced twice", binaryArrays({{1, 1}, {}}), true},
        {"binary doubling at each of 40 levels", binaryArrays(chain(40, 2)), false},
        {"binary reference cycle", binaryArrays({{1}, {2}, {0}}), false},
        {"binary array holding itself", binaryArrays({{0}}), false},
    };
    for (const Case& c : cases) EXPECT_EQ(read(c.bytes).has_value(), c.readable) << c.name;
    // The shared empty array is read as two separate empty lists.
    EXPECT_EQ(read(binaryArrays({{1, 1}, {}})), QVariant(QVariantList{QVariantList(), QVariantList()}));
}

// libplist aborts the whole process when it hands out a dictionary key that holds a NUL.
TEST_F(PlistBundlesTest, RefusesDictionaryKeysHoldingANul) {
    const QByteArray twoDictionaries =
        "<array><dict><key>Do~ne</key><true/></dict><dict><key>Do~ne</key><false/></dict></array>";
    struct Case {
        const char* name;
        QByteArray bytes;
        bool readable;
    };
    // In binary form a NUL in any dictionary key refuses the whole file, while a NUL inside a
    // string value is read.
    const Case cases[] = {
        {"ASCII key with a NUL inside", binaryWithNul("<dict><key>Do~ne</key><true/></dict>", "Do~ne"), false},
        {"ASCII key starting with a NUL", binaryWithNul("<dict><key>~Done</key><true/></dict>", "~Done"), false},
        {"key longer than its marker can count",
         binaryWithNul("<dict><key>AX_DONE~BUTTON_TITLE</key><true/></dict>", "AX_DONE~BUTTON_TITLE"), false},
        {"UTF-16 key with a NUL inside", binaryWithNul("<dict><key>Término~</key><true/></dict>", "Término~"), false},
        {"key of a nested dictionary",
         binaryWithNul("<dict><key>de</key><dict><key>Do~ne</key><true/></dict></dict>", "Do~ne"), false},
        {"key shared by two dictionaries", binaryWithNul(twoDictionaries, "Do~ne"), false},
        {"NUL in a value", binaryWithNul("<dict><key>Done</key><string>Fer~tig</string></dict>", "Fer~tig"), true},
        {"NUL in a string of an array", binaryWithNul("<array><string>Fer~tig</string></array>", "Fer~tig"), true},
        // libplist refuses a NUL reference in XML itself, and ends a key at a raw NUL.
        {"XML key with a NUL reference", plistXml("<dict><key>Do&#0;ne</key><true/></dict>"), false},
        {"XML key with a raw NUL", plistXml(QByteArray("<dict><key>Do\0ne</key><true/></dict>", 36)), true},
    };
    for (const Case& c : cases) EXPECT_EQ(read(c.bytes).has_value(), c.readable) << c.name;
    // Unpatched, "~" is an ordinary character and the key is read unchanged.
    EXPECT_EQ(read(encodePlist(plistXml("<dict><key>Do~ne</key><string>Fertig</string></dict>"), PlistFormat::binary)),
              QVariant(QVariantMap{{"Do~ne", QString("Fertig")}}));
}

TEST_F(PlistBundlesTest, FindsResourcesAndInformationInTheBundleLayout) {
    const QString bundle = path("Recorder.app");
    // Resources are looked up under Contents/Resources, and Info.plist sits directly in Contents.
    writeFile(bundle + "/Contents/Resources/Localizable.loctable", encodePlist(everyKind, PlistFormat::binary));
    writeFile(bundle + "/Contents/Resources/LICENSE", "text");
    writeFile(bundle + "/Contents/Info.plist", plistXml("<dict><key>CFBundleVersion</key><string>7</string></dict>"));
    const QString table = bundle + "/Contents/Resources/Localizable.loctable";

    struct Case {
        QString bundle, name, extension;
        std::optional<QString> found;
    };
    // A file URL of the bundle works as its path does; an empty extension means the name with no
    // dot; a folder named Resources, a wrong extension or a missing bundle give nothing.
    const Case cases[] = {
        {bundle, "Localizable", "loctable", table},
        {QUrl::fromLocalFile(bundle).toString(), "Localizable", "loctable", table},
        {bundle, "LICENSE", "", bundle + "/Contents/Resources/LICENSE"},
        {bundle, "Localizable", "strings", std::nullopt},
        {bundle, "Resources", "", std::nullopt},
        {path("Missing.app"), "Localizable", "loctable", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bundles.urlForResource(c.bundle, c.name, c.extension), c.found)
            << c.bundle.toStdString() << " " << c.name.toStdString() << "." << c.extension.toStdString();

    EXPECT_EQ(bundles.infoDictionary(bundle), QVariantMap({{"CFBundleVersion", QString("7")}}));
    EXPECT_EQ(bundles.infoDictionary(path("Missing.app")), std::nullopt);
    // An Info.plist whose top object is not a dictionary gives nothing.
    writeFile(bundle + "/Contents/Info.plist", plistXml("<array><string>7</string></array>"));
    EXPECT_EQ(bundles.infoDictionary(bundle), std::nullopt);
}

TEST(PlistBundlesStandIn, ReadsTheRecordersVersions) {
    PlistBundles bundles;
    // TELLHAVEN_STANDIN_BUNDLE names a bundle given to the build; only the identifier is compared,
    // the version strings just must not be empty.
    const auto info = bundles.infoDictionary(TELLHAVEN_STANDIN_BUNDLE);

    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->value("CFBundleIdentifier"), QString("com.apple.VoiceMemos"));
    EXPECT_FALSE(info->value("CFBundleShortVersionString").toString().isEmpty());
    EXPECT_FALSE(info->value("CFBundleVersion").toString().isEmpty());
}

}  // namespace
