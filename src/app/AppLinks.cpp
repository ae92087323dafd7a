/*
 * Builds the site's page addresses from one fixed origin and a path, keeping an address only if it
 * parses strictly as https with a non-empty host. Each accessor computes its address on first use
 * and returns that same cached optional on every later call.
 */
#include "app/AppLinks.h"

namespace tellhaven::AppLinks {

namespace {
constexpr const char* site = "https://ardenwick.com";
}  // namespace

std::optional<QUrl> page(const QString& path) {
    const QUrl url(QString::fromLatin1(site) + path, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QStringLiteral("https") || url.host().isEmpty()) return std::nullopt;
    return url;
}

// Each is made once, on first use.
const std::optional<QUrl>& help() {
    static const auto url = page(QStringLiteral("/tellhaven/support.html"));
    return url;
}

const std::optional<QUrl>& privacy() {
    static const auto url = page(QStringLiteral("/tellhaven/privacy.html"));
    return url;
}

const std::optional<QUrl>& terms() {
    static const auto url = page(QStringLiteral("/tellhaven/terms.html"));
    return url;
}

const std::optional<QUrl>& tip() {
    static const auto url = page(QStringLiteral("/tellhaven/tip"));
    return url;
}

}  // namespace tellhaven::AppLinks
