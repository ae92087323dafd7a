#pragma once

#include <QSet>
#include <QString>

#include <initializer_list>
#include <mutex>
#include <optional>

namespace tellhaven {

class Bundles;
class Workspace;

// Voice Memos' localized control labels, read from its own localization table, and the rules
// that find a recording's row again by its title and stamp.
class VoiceMemosLabels {
public:
    VoiceMemosLabels(Workspace& workspace, Bundles& bundles);

    // Each set is read on its first use, on whichever thread comes first, and then kept.
    const QSet<QString>& done() const;
    const QSet<QString>& delete_() const;
    const QSet<QString>& transcriptView() const;
    const QSet<QString>& transcriptionButton() const;
    const QSet<QString>& transcriptionAvailable() const;

    // The date and time text that follows `title` in a recordings-list row, or none.
    static std::optional<QString> stamp(const QString& row, const QString& title);
    // The row starts with `title`, and no letter or number follows it.
    static bool begins(const QString& row, const QString& title);
    // One of the row's comma-separated parts, trimmed, is `stamp`.
    static bool holds(const QString& row, const QString& stamp);

private:
    struct LazySet {
        std::once_flag once;
        QSet<QString> labels;
    };

    using Keys = std::initializer_list<const char*>;
    const QSet<QString>& get(LazySet& set, Keys keys, const char* fallback) const;
    QSet<QString> load(Keys keys, const char* fallback) const;

    Workspace& workspace_;
    Bundles& bundles_;
    mutable LazySet doneLabels_, deleteLabels_, transcriptViewLabels_, transcriptionButtonLabels_,
        transcriptionAvailableLabels_;
};

}  // namespace tellhaven
