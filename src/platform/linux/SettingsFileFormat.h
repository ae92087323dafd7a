#pragma once

#include <QSettings>

class QIODevice;

namespace tellhaven {

// The settings file as Qt's INI format spells it, read without Qt's decoding of its own types.
// Qt decodes a "@Variant(...)" or "@ByteArray(...)" value into whatever it describes, at any size,
// before a caller can look at it; this reader takes only text: strings, lists of them, and
// "@Invalid()" for an empty list. A value spelled in any other encoded form, and a line longer
// than a few KiB, is skipped unread, so that its key counts as unset. Only the flat keys of the
// "[General]" section are read and written: the only ones this application keeps.
class SettingsFileFormat {
public:
    // The format to open a QSettings with; registered on the first call.
    static QSettings::Format format();

    static bool read(QIODevice& device, QSettings::SettingsMap& map);
    // Spells each value as Qt's INI format does, so that either reader takes the file.
    static bool write(QIODevice& device, const QSettings::SettingsMap& map);
};

}  // namespace tellhaven
