#include "platform/standin/StandInRecorder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace tellhaven {

namespace {

// Changes that come close together, such as a rename's, are written once.
constexpr Duration saveDelay = seconds(1);

QJsonObject toJson(const StandInRecorder::Recording& recording) {
    QJsonObject object{{"title", recording.title}, {"date", recording.dateText}, {"duration", recording.duration}};
    if (recording.transcript) object["transcript"] = *recording.transcript;
    return object;
}

// None when the file is not a list of recordings as save() writes it.
std::optional<std::vector<StandInRecorder::Recording>> parse(const QByteArray& bytes) {
    const QJsonValue list = QJsonDocument::fromJson(bytes).object().value("recordings");
    if (!list.isArray()) return std::nullopt;
    std::vector<StandInRecorder::Recording> recordings;
    for (const QJsonValue& item : list.toArray()) {
        const QJsonObject o = item.toObject();
        const QJsonValue transcript = o.value("transcript");
        if (!o.value("title").isString() || !o.value("date").isString() || !o.value("duration").isString() ||
            !(transcript.isUndefined() || transcript.isString()))
            return std::nullopt;
        recordings.push_back({0, o.value("title").toString(), o.value("date").toString(),
                              o.value("duration").toString(),
                              transcript.isString() ? std::optional(transcript.toString()) : std::nullopt});
    }
    return recordings;
}

// The damaged file stays for whoever wants to look at it, and the next save starts afresh.
void keepAside(const QString& path) {
    QString aside = path + ".damaged";
    for (int n = 2; QFileInfo::exists(aside); ++n) aside = QString("%1.damaged-%2").arg(path).arg(n);
    QDir().rename(path, aside);
}

}  // namespace

QString StandInRecorder::storagePath() const { return QDir(storageFolder_).filePath("recordings.json"); }

void StandInRecorder::load() {
    if (storageFolder_.isEmpty() || !QFileInfo::exists(storagePath())) return;
    QFile file(storagePath());
    auto loaded = file.open(QIODevice::ReadOnly) ? parse(file.readAll()) : std::nullopt;
    file.close();
    if (!loaded) {
        keepAside(storagePath());
        return;
    }
    for (auto& recording : *loaded) {
        recording.serial = nextSerial_++;
        recordings_.push_back(std::move(recording));
        bySerial_[recordings_.back().serial] = std::prev(recordings_.end());
        numberRow(recordings_.back().serial);
    }
}

void StandInRecorder::scheduleSave() {
    if (storageFolder_.isEmpty() || savePending_) return;
    savePending_ = true;
    std::weak_ptr<int> alive = alive_;
    runtime_.schedule(runtime_.now() + saveDelay, runtime_.main(), [this, alive] {
        if (!alive.lock()) return;
        std::vector<Recording> recordings;
        {
            std::lock_guard lock(mutex_);
            savePending_ = false;
            recordings.assign(recordings_.begin(), recordings_.end());
        }
        save(recordings);
    });
}

// A new file takes the old one's place only once it is complete. A folder that cannot be
// written leaves the recordings in memory only.
void StandInRecorder::save(const std::vector<Recording>& recordings) const {
    QJsonArray list;
    for (const auto& recording : recordings) list.append(toJson(recording));
    if (!QDir().mkpath(storageFolder_)) return;
    QSaveFile file(storagePath());
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write(QJsonDocument(QJsonObject{{"recordings", list}}).toJson());
    file.commit();
}

}  // namespace tellhaven
