/*
 * Writes, reads and removes the autostart desktop entry that starts the executable at login.
 * register_ writes the whole entry through QSaveFile, with the Exec line built by execValue;
 * status reads it back and treats it as off when it hides or disables itself; unregister deletes
 * it. entryPath joins the folder and the fixed entry name for all three.
 */
#include "platform/linux/XdgAutostartLoginItem.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace tellhaven {

namespace {

constexpr auto entryName = "com.ardenwick.tellhaven.desktop";

// A key of the [Desktop Entry] group holds `value`, spaces around the "=" allowed.
bool entrySays(const QString& text, const QString& key, const QString& value) {
    bool inEntryGroup = false;
    for (const QString& raw : text.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Each group header switches matching on or off, so Hidden=true under any other group
            // is ignored.
            inEntryGroup = line == QStringLiteral("[Desktop Entry]");
            continue;
        }
        // equals > 0 skips lines without "=" and lines that begin with one, which have no key.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (inEntryGroup && equals > 0 && line.first(equals).trimmed() == key &&
            line.sliced(equals + 1).trimmed() == value)
            return true;
    }
    return false;
}

}  // namespace

XdgAutostartLoginItem::XdgAutostartLoginItem(QString autostartFolder, QString executable)
    : folder_(std::move(autostartFolder)), executable_(std::move(executable)) {}

QString XdgAutostartLoginItem::entryPath() const { return QDir(folder_).filePath(QString::fromLatin1(entryName)); }

QString XdgAutostartLoginItem::execValue(const QString& program) {
    // The Exec rules first: one argument in double quotes, with these four escaped inside them.
    QString quoted = QStringLiteral("\"");
    for (const QChar c : program) {
        // Example: the path /opt/a"b becomes "/opt/a\"b" at this stage.
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') quoted += QLatin1Char('\\');
        quoted += c;
    }
    quoted += QLatin1Char('"');
    // A single "%" would start a field code.
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    // Then the rules of every string value, which a reader undoes before the Exec rules.
    QString value;
    // Backslashes from the first stage are doubled again: the path a\b becomes "a\\b" and then
    // "a\\\\b" in the file.
    for (const QChar c : quoted) {
        switch (c.unicode()) {
        case u'\\': value += QStringLiteral("\\\\"); break;
        case u'\n': value += QStringLiteral("\\n"); break;
        case u'\t': value += QStringLiteral("\\t"); break;
        case u'\r': value += QStringLiteral("\\r"); break;
        default: value += c;
        }
    }
    return value;
}

LoginItem::Status XdgAutostartLoginItem::status() {
    QFile entry(entryPath());
    // A missing or unreadable entry counts as not registered.
    if (!entry.open(QIODevice::ReadOnly)) return Status::notRegistered;
    const QString text = QString::fromUtf8(entry.readAll());
    if (entrySays(text, QStringLiteral("Hidden"), QStringLiteral("true")) ||
        entrySays(text, QStringLiteral("X-GNOME-Autostart-enabled"), QStringLiteral("false")))
        return Status::notRegistered;
    return Status::enabled;
}

bool XdgAutostartLoginItem::register_() {
    // mkpath also succeeds when the folder exists already.
    if (!QDir().mkpath(folder_)) return false;
    QSaveFile entry(entryPath());
    if (!entry.open(QIODevice::WriteOnly)) return false;
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=Tellhaven\n"
                                        "Exec=") +
                         execValue(executable_) + QStringLiteral("\nX-GNOME-Autostart-enabled=true\n");
    entry.write(text.toUtf8());
    // commit replaces the entry only when every write succeeded; otherwise the old file stays and
    // false is returned.
    return entry.commit();
}

bool XdgAutostartLoginItem::unregister() {
    QFile entry(entryPath());
    // An entry that is already gone counts as removed.
    return !entry.exists() || entry.remove();
}

}  // namespace tellhaven
