#pragma once

#include <QString>
#include <QStringList>

#include <map>

namespace tellhaven {

// The recorder's own user-interface texts, read from the localization table in its bundle.
class StandInLabels {
public:
    // Reads Contents/Resources/Localizable.loctable of the bundle; a missing or unreadable
    // table leaves only the English texts.
    explicit StandInLabels(const QString& bundlePath);

    QString done(const QString& language) const;
    QString deleteLabel(const QString& language) const;
    QString transcription(const QString& language) const;
    QString transcriptView(const QString& language) const;
    QString transcriptionAvailable(const QString& language) const;

    QStringList languages() const;

private:
    // The first of `keys` that `language` has, else the first that English has, else `english`.
    QString text(const QString& language, const QStringList& keys, const QString& english) const;

    std::map<QString, std::map<QString, QString>> table_;
};

}  // namespace tellhaven
