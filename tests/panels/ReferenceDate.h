#pragma once

#include <QDateTime>

#include <cmath>

namespace tellhaven {

// The date `seconds` after the reference date every animation phase counts from, to the millisecond.
inline QDateTime referenceDate(double seconds) {
    return QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC).addMSecs(std::llround(seconds * 1000));
}

}  // namespace tellhaven
