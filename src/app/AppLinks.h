#pragma once

#include <QUrl>

#include <optional>

namespace tellhaven {

// The pages of the application's web site. Whatever links to one is shown only when it exists.
namespace AppLinks {

const std::optional<QUrl>& help();
const std::optional<QUrl>& privacy();
const std::optional<QUrl>& terms();
const std::optional<QUrl>& tip();

// A secure address on the site for `path`; none when it does not parse.
std::optional<QUrl> page(const QString& path);

}  // namespace AppLinks

}  // namespace tellhaven
