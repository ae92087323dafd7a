#pragma once

#include <QDate>
#include <QString>
#include <QTime>

#include <ostream>

// Lets GoogleTest show Qt strings as text in failure messages, also inside containers and optionals.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QDate& date, std::ostream* out) { *out << date.toString(Qt::ISODate).toStdString(); }

inline void PrintTo(const QTime& time, std::ostream* out) { *out << time.toString(Qt::ISODate).toStdString(); }
