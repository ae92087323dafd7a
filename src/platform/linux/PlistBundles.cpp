/*
 * Reads bundles and property lists from local paths or file URLs with libplist. readPropertyList
 * checks the file's size and limits, parses it, and converts the tree recursively with toVariant.
 * Dictionaries become QVariantMap and arrays QVariantList; strings, integers, reals, booleans,
 * data and dates map to their Qt types; any other node gives an invalid QVariant. infoDictionary
 * accepts only a root that is a dictionary.
 */
#include "platform/linux/PlistBundles.h"

#include "platform/linux/PropertyListLimits.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <plist/plist.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

namespace tellhaven {

namespace {

QString localPath(const QString& location) {
    const QUrl url(location);
    // Any text that isn't a file URL, such as a plain path, is used unchanged.
    return url.isLocalFile() ? url.toLocalFile() : location;
}

// Declared ahead because dictionary and array recurse into it.
QVariant toVariant(plist_t node);

QVariantMap dictionary(plist_t node) {
    QVariantMap map;
    plist_dict_iter iter = nullptr;
    plist_dict_new_iter(node, &iter);
    for (;;) {
        char* key = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(node, iter, &key, &value);
        // A null value ends the iteration; the key is freed there too, and free(nullptr) does
        // nothing.
        if (!value) {
            std::free(key);
            break;
        }
        // Each key is a copy the caller owns, so it is freed once inserted.
        map.insert(QString::fromUtf8(key), toVariant(value));
        std::free(key);
    }
    std::free(iter);
    return map;
}

QVariantList array(plist_t node) {
    QVariantList list;
    plist_array_iter iter = nullptr;
    plist_array_new_iter(node, &iter);
    for (plist_t item = nullptr;;) {
        plist_array_next_item(node, iter, &item);
        if (!item) break;
        list.append(toVariant(item));
    }
    std::free(iter);
    return list;
}

QVariant toVariant(plist_t node) {
    switch (plist_get_node_type(node)) {
    case PLIST_DICT:
        return dictionary(node);
    case PLIST_ARRAY:
        return array(node);
    case PLIST_STRING: {
        uint64_t length = 0;
        const char* text = plist_get_string_ptr(node, &length);
        return QString::fromUtf8(text, qsizetype(length));
    }
    case PLIST_UINT: {
        // Negative integers are kept in two's complement.
        uint64_t value = 0;
        plist_get_uint_val(node, &value);
        // For example, −1 is stored as 0xFFFFFFFFFFFFFFFF and comes back as qlonglong −1.
        return qlonglong(value);
    }
    case PLIST_REAL: {
        double value = 0;
        plist_get_real_val(node, &value);
        return value;
    }
    case PLIST_BOOLEAN: {
        uint8_t value = 0;
        plist_get_bool_val(node, &value);
        return value != 0;
    }
    case PLIST_DATA: {
        uint64_t length = 0;
        const char* bytes = plist_get_data_ptr(node, &length);
        return QByteArray(bytes, qsizetype(length));
    }
    case PLIST_DATE: {
        constexpr qint64 referenceDate = 978307200;  // 2001-01-01 00:00:00 UTC, the format's origin
        int32_t secs = 0, usecs = 0;
        plist_get_date_val(node, &secs, &usecs);
        // Microseconds become milliseconds by truncation: 1500 µs adds 1 ms.
        return QDateTime::fromSecsSinceEpoch(referenceDate + secs, Qt::UTC).addMSecs(usecs / 1000);
    }
    default:
        return {};
    }
}

}  // namespace

std::optional<QString> PlistBundles::urlForResource(const QString& bundleUrl, const QString& name,
                                                    const QString& extension) {
    const QString file = localPath(bundleUrl) + QStringLiteral("/Contents/Resources/") + name +
                         (extension.isEmpty() ? QString() : QLatin1Char('.') + extension);
    // Only an existing regular file counts; a folder or a missing path gives nothing.
    if (!QFileInfo(file).isFile()) return {};
    return file;
}

std::optional<QVariant> PlistBundles::readPropertyList(const QString& fileUrl) {
    QFile file(localPath(fileUrl));
    // plist_from_memory takes a 32-bit length, so a larger file is refused before being read.
    if (!file.open(QIODevice::ReadOnly) || file.size() > std::numeric_limits<uint32_t>::max()) return {};
    const QByteArray data = file.readAll();
    // A read error, or data that fitsLimits rejects, gives nothing without parsing.
    if (file.error() != QFileDevice::NoError || !fitsLimits(data)) return {};
    plist_t parsed = nullptr;
    plist_from_memory(data.constData(), uint32_t(data.size()), &parsed);
    // Data libplist can't parse leaves parsed null.
    if (!parsed) return {};
    // The whole tree is freed with plist_free once conversion ends, on every path out.
    const std::unique_ptr<void, decltype(&plist_free)> root(parsed, &plist_free);
    return toVariant(root.get());
}

std::optional<QVariantMap> PlistBundles::infoDictionary(const QString& bundleUrl) {
    const auto info = readPropertyList(localPath(bundleUrl) + QStringLiteral("/Contents/Info.plist"));
    // A root that is an array or a single value counts as no info dictionary.
    if (!info || info->typeId() != QMetaType::QVariantMap) return {};
    return info->toMap();
}

}  // namespace tellhaven
