/*
 * Loads a recorder's localization table from its bundle into a map from language to key to text,
 * and looks labels up in the asked language, then English, then a built-in English text. The
 * constructor reads Localizable.loctable through PlistBundles; each accessor names the keys its
 * label may be stored under.
 */
#include "platform/standin/StandInLabels.h"

#include "platform/linux/PlistBundles.h"

namespace tellhaven {

namespace {

// A plain string, or the Mac variant of a device-specific entry.
std::optional<QString> entryText(const QVariant& entry) {
    if (entry.typeId() == QMetaType::QString) return entry.toString();
    // Device-specific entries are maps under NSStringDeviceSpecificRuleType; only their "mac" text
    // is kept, and entries of any other shape are skipped.
    const QVariant mac = entry.toMap().value("NSStringDeviceSpecificRuleType").toMap().value("mac");
    if (mac.typeId() == QMetaType::QString) return mac.toString();
    return std::nullopt;
}

}  // namespace

StandInLabels::StandInLabels(const QString& bundlePath) {
    PlistBundles bundles;
    const auto file = bundles.urlForResource(bundlePath, "Localizable", "loctable");
    const auto root = file ? bundles.readPropertyList(*file) : std::nullopt;
    if (!root) return;
    const QVariantMap languages = root->toMap();
    for (auto language = languages.begin(); language != languages.end(); ++language) {
        // A language whose value is not a map gets no entry in table_.
        if (language->typeId() != QMetaType::QVariantMap) continue;
        // Created even when no entry yields text, so languages() still lists it.
        auto& texts = table_[language.key()];
        const QVariantMap entries = language->toMap();
        for (auto entry = entries.begin(); entry != entries.end(); ++entry)
            if (auto text = entryText(*entry)) texts[entry.key()] = *text;
    }
}

QString StandInLabels::text(const QString& language, const QStringList& keys, const QString& english) const {
    // Example: "de" lacking a key that "en" has gives the English table's text; asking for "en"
    // simply searches it twice.
    for (const QString& lang : {language, QStringLiteral("en")}) {
        auto texts = table_.find(lang);
        if (texts == table_.end()) continue;
        // Key order sets priority within one language only: a German DELETE beats an English
        // AX_DELETE.
        for (const QString& key : keys) {
            auto found = texts->second.find(key);
            if (found != texts->second.end()) return found->second;
        }
    }
    return english;
}

QString StandInLabels::done(const QString& language) const {
    return text(language, {"AX_DONE_BUTTON"}, "Done");
}

QString StandInLabels::deleteLabel(const QString& language) const {
    return text(language, {"AX_DELETE", "DELETE"}, "Delete");
}

QString StandInLabels::transcription(const QString& language) const {
    return text(language, {"TRANSCRIPTION_BUTTON_TITLE"}, "Transcription");
}

QString StandInLabels::transcriptView(const QString& language) const {
    return text(language, {"TRANSCRIPT_VIEW"}, "Transcript View");
}

QString StandInLabels::transcriptionAvailable(const QString& language) const {
    return text(language, {"AX_TRANSCRIPTION_AVAILABLE"}, "Transcription available");
}

QStringList StandInLabels::languages() const {
    QStringList result;
    // std::map yields the languages sorted by name.
    for (const auto& [language, texts] : table_) result << language;
    return result;
}

}  // namespace tellhaven
