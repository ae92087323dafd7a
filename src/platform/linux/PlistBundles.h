#pragma once

#include "platform/Bundles.h"

namespace tellhaven {

// Bundles on disk in the usual layout (`Contents/Info.plist`, `Contents/Resources/`), read with
// libplist. Locations are local paths or file URLs; the files returned are local paths.
// Holds no state, so any thread may use it.
class PlistBundles final : public Bundles {
public:
    std::optional<QString> urlForResource(const QString& bundleUrl, const QString& name,
                                          const QString& extension) override;
    std::optional<QVariant> readPropertyList(const QString& fileUrl) override;
    std::optional<QVariantMap> infoDictionary(const QString& bundleUrl) override;
};

}  // namespace tellhaven
