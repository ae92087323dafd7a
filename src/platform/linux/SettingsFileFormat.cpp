#include "platform/linux/SettingsFileFormat.h"

#include <QIODevice>
#include <QStringList>

#include <cstring>
#include <functional>
#include <optional>
#include <vector>

namespace tellhaven {

namespace {

// Longer than any path, list of applications or number this application writes.
constexpr qint64 longestLine = 8 * 1024;
constexpr QLatin1StringView emptyList("@Invalid()");

bool isPlainKeyCharacter(char16_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.';
}

// A flat key as Qt's INI format spells it: other characters as %XX, or %UXXXX past Latin-1 (the
// saved window frames' keys hold blanks). A key with a slash names a section, never kept here.
std::optional<QByteArray> spelledKey(const QString& key) {
    if (key.isEmpty()) return std::nullopt;
    QByteArray out;
    for (const QChar qc : key) {
        const char16_t c = qc.unicode();
        if (c == '/' || c == '\\') return std::nullopt;
        if (isPlainKeyCharacter(c))
            out += char(c);
        else if (c <= 0xff)
            out += '%' + QByteArray::number(c, 16).toUpper().rightJustified(2, '0');
        else
            out += "%U" + QByteArray::number(c, 16).toUpper().rightJustified(4, '0');
    }
    return out;
}

// The key that `spelled` spells, or nothing where it is not a flat key spelled so.
std::optional<QString> keyFrom(QByteArrayView spelled) {
    QString key;
    for (qsizetype i = 0; i < spelled.size();) {
        const char c = spelled[i];
        if (isPlainKeyCharacter(char16_t(c))) {
            key += QChar(c);
            ++i;
            continue;
        }
        if (c != '%') return std::nullopt;
        const bool wide = i + 1 < spelled.size() && spelled[i + 1] == 'U';
        const qsizetype start = i + (wide ? 2 : 1), digits = wide ? 4 : 2;
        if (start + digits > spelled.size()) return std::nullopt;
        bool ok = false;
        const uint code = QByteArray(spelled.sliced(start, digits).data(), digits).toUInt(&ok, 16);
        if (!ok) return std::nullopt;
        key += QChar(char16_t(code));
        i = start + digits;
    }
    if (key.isEmpty()) return std::nullopt;
    return key;
}

// The value of `c` as a digit in `base` (8 or 16).
std::optional<int> digit(char c, int base) {
    int value = 16;
    if (c >= '0' && c <= '9') value = c - '0';
    if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
    if (value < base) return value;
    return std::nullopt;
}

// The character a backslash and `e` stand for, where C names it.
std::optional<char> namedEscape(char e) {
    switch (e) {
    case 'a': return '\a';
    case 'b': return '\b';
    case 'f': return '\f';
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    case 'v': return '\v';
    case '"':
    case '?':
    case '\'':
    case '\\': return e;
    default: return std::nullopt;
    }
}

// The escape that spells `c`, where C names one and a reader would not take `c` as it is.
const char* escapeFor(char16_t c) {
    switch (c) {
    case '\a': return "\\a";
    case '\b': return "\\b";
    case '\f': return "\\f";
    case '\n': return "\\n";
    case '\r': return "\\r";
    case '\t': return "\\t";
    case '\v': return "\\v";
    case '"': return "\\\"";
    case '\\': return "\\\\";
    default: return nullptr;
    }
}

// The items of an INI value: quotes keep commas and outer blanks; an unquoted comma separates
// items; backslash escapes as in C. Whether a comma was seen says whether the value is a list.
struct Items {
    QStringList items;
    bool isList = false;
};

Items unescaped(QByteArrayView raw) {
    Items result;
    QString current;
    QByteArray run;  // UTF-8 bytes not yet decoded into `current`
    qsizetype keep = 0;  // blanks before this length of `current` are part of it
    bool inQuotes = false, quoted = false;
    qsizetype i = 0;
    auto skipBlanks = [&] {
        while (i < raw.size() && (raw[i] == ' ' || raw[i] == '\t')) ++i;
    };
    auto flush = [&] {
        current += QString::fromUtf8(run);
        run.clear();
    };
    auto append = [&](QChar c) {
        flush();
        current += c;
        keep = current.size();
    };
    auto endItem = [&] {
        flush();
        if (!quoted)
            while (current.size() > keep && (current.back() == u' ' || current.back() == u'\t')) current.chop(1);
        result.items << current;
        current.clear();
        keep = 0;
        quoted = false;
    };

    skipBlanks();
    while (i < raw.size()) {
        const char c = raw[i++];
        if (c == '\\') {
            if (i >= raw.size()) break;
            const char e = raw[i++];
            if (const std::optional<char> named = namedEscape(e)) {
                append(QChar(uchar(*named)));
                continue;
            }
            // "\x" and hex digits, or octal digits: a UTF-16 code unit, its digits as many as follow.
            const int base = e == 'x' ? 16 : 8;
            if (base == 16 ? i < raw.size() && digit(raw[i], 16) : digit(e, 8).has_value()) {
                uint value = base == 8 ? uint(*digit(e, 8)) : 0;
                for (; i < raw.size() && digit(raw[i], base); ++i)
                    value = (value * base + *digit(raw[i], base)) & 0xFFFFF;
                append(QChar(char16_t(value)));
                continue;
            }
            // Any other escaped character stands for nothing.
            flush();
            keep = current.size();
        } else if (c == '"') {
            inQuotes = !inQuotes;
            quoted = true;
            if (!inQuotes) {
                flush();
                keep = current.size();
                skipBlanks();
            }
        } else if (c == ',' && !inQuotes) {
            result.isList = true;
            endItem();
            skipBlanks();
        } else {
            run += c;
        }
    }
    endItem();
    return result;
}

// The value as Qt would take it, when it is text. Qt decodes any text beginning with "@" as one
// of its own types, a doubled "@" aside.
std::optional<QVariant> decoded(QByteArrayView raw) {
    Items value = unescaped(raw);
    for (QString& item : value.items) {
        if (!item.startsWith(u'@')) continue;
        if (!value.isList && item == emptyList) return QVariant();
        if (!item.startsWith(QLatin1StringView("@@"))) return std::nullopt;
        item.remove(0, 1);
    }
    if (value.isList) return value.items;
    return value.items.front();
}

QByteArray escaped(const QString& text) {
    const QString spelled = text.startsWith(u'@') ? u'@' + text : text;
    QByteArray out;
    QString plain;  // written as UTF-8 when an escape or the end comes
    bool quotes = false, escapeHexDigit = false;
    for (const QChar c : spelled) {
        const char16_t u = c.unicode();
        if (u == ';' || u == ',' || u == '=') quotes = true;
        const bool afterHexEscape = escapeHexDigit;
        escapeHexDigit = false;
        const char* named = escapeFor(u);
        // A hex digit right after a hex escape would be read as part of it.
        const bool hexEscape = u < 0x20 || (afterHexEscape && u < 0x80 && digit(char(u), 16));
        if (!named && !hexEscape) {
            plain += c;
            continue;
        }
        out += plain.toUtf8();
        plain.clear();
        if (named) {
            out += named;
        } else {
            out += "\\x" + QByteArray::number(uint(u), 16);
            escapeHexDigit = true;
        }
    }
    out += plain.toUtf8();
    if (quotes || out.startsWith(' ') || out.endsWith(' ')) out = '"' + out + '"';
    return out;
}

QByteArray spelled(const QVariant& value) {
    if (!value.isValid()) return QByteArray(emptyList.data(), emptyList.size());
    if (value.typeId() != QMetaType::QStringList) return escaped(value.toString());
    const QStringList items = value.toStringList();
    if (items.isEmpty()) return QByteArray(emptyList.data(), emptyList.size());
    QByteArrayList parts;
    for (const QString& item : items) parts << escaped(item);
    return parts.join(", ");
}

// Calls `take` with each line of `device` up to `longest` bytes, without its line break. Longer
// lines are passed over as they go by, never held whole.
void forEachShortLine(QIODevice& device, qsizetype longest, const std::function<void(QByteArrayView)>& take) {
    QByteArray line;
    bool tooLong = false;
    std::vector<char> block(64 * 1024);
    for (qint64 got; (got = device.read(block.data(), qint64(block.size()))) > 0;) {
        const char* rest = block.data();
        const char* const end = rest + got;
        for (const char* lineEnd; (lineEnd = static_cast<const char*>(memchr(rest, '\n', end - rest)));
             rest = lineEnd + 1) {
            if (!tooLong && line.size() + (lineEnd - rest) <= longest) {
                line.append(rest, lineEnd - rest);
                take(line);
            }
            line.clear();
            tooLong = false;
        }
        tooLong = tooLong || line.size() + (end - rest) > longest;
        if (tooLong)
            line.clear();
        else
            line += QByteArrayView(rest, end);
    }
    if (!tooLong && !line.isEmpty()) take(line);
}

}  // namespace

QSettings::Format SettingsFileFormat::format() {
    static const QSettings::Format registered = QSettings::registerFormat("ini", read, write, Qt::CaseSensitive);
    return registered;
}

bool SettingsFileFormat::read(QIODevice& device, QSettings::SettingsMap& map) {
    bool general = true;  // keys before any section are the General section's
    forEachShortLine(device, longestLine, [&](QByteArrayView whole) {
        const QByteArrayView line = whole.endsWith('\r') ? whole.chopped(1) : whole;
        const QByteArrayView trimmed = line.trimmed();
        if (trimmed.startsWith('[')) {
            general = trimmed == "[General]";
            return;
        }
        const qsizetype equals = line.indexOf('=');
        if (!general || equals < 0) return;
        const auto key = keyFrom(line.first(equals).trimmed());
        if (!key) return;
        if (auto value = decoded(line.sliced(equals + 1))) map.insert(*key, *value);
    });
    return true;
}

bool SettingsFileFormat::write(QIODevice& device, const QSettings::SettingsMap& map) {
    if (map.isEmpty()) return true;
    QByteArray text = "[General]\n";
    for (auto it = map.begin(); it != map.end(); ++it)
        if (const auto key = spelledKey(it.key())) text += *key + '=' + spelled(it.value()) + '\n';
    return device.write(text) == text.size();
}

}  // namespace tellhaven
