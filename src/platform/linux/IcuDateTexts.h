#pragma once

#include "platform/DateTexts.h"

#include <memory>
#include <mutex>

namespace tellhaven {

// Date texts from ICU, which has the locale's medium and full styles and its words for today and
// yesterday. Its formatters are made once and shared behind a lock.
class IcuDateTexts final : public DateTexts {
public:
    // `locale` is an ICU locale id such as "en_US"; empty takes the locale of the environment.
    explicit IcuDateTexts(const QString& locale = {});
    ~IcuDateTexts() override;

    QString shortTime(QTime time) const override;
    std::optional<QTime> readShortTime(const QString& text) const override;
    QString date(QDate day, Style style) const override;
    std::optional<QDate> readDate(const QString& text, Style style) const override;
    QString relativeDate(QDate day, QDate today) const override;
    QString weekday(QDate day) const override;

private:
    struct Formatters;
    std::unique_ptr<Formatters> f_;
    mutable std::mutex mutex_;
};

}  // namespace tellhaven
