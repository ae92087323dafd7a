#pragma once

#include <QString>

namespace tellhaven {

// A menu item's, button's or form label's text shown as written: Qt takes a single "&" in it for
// the mark of a keyboard mnemonic, so "Help & Support" would read "Help _Support".
inline QString literalTitle(QString text) { return text.replace('&', QStringLiteral("&&")); }

}  // namespace tellhaven
