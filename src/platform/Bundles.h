#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace tellhaven {

// Application bundles on disk: their property-list resources and information dictionary.
// Property lists come back as QVariant trees (maps, lists, strings, numbers, booleans).
class Bundles {
public:
    virtual ~Bundles() = default;
    // The file of resource `name`.`extension` in the bundle at `bundleUrl`, or none.
    virtual std::optional<QString> urlForResource(const QString& bundleUrl, const QString& name,
                                                  const QString& extension) = 0;
    // A binary or XML property list read whole, or none when the file is missing or malformed.
    virtual std::optional<QVariant> readPropertyList(const QString& fileUrl) = 0;
    // The bundle's information dictionary, or none.
    virtual std::optional<QVariantMap> infoDictionary(const QString& bundleUrl) = 0;
};

}  // namespace tellhaven
