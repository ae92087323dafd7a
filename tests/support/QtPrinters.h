#pragma once

#include <QString>

#include <ostream>

// Lets GoogleTest show Qt strings as text in failure messages, also inside containers and optionals.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
