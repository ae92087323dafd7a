/*
 * Plays WAV files from a folder, with system sounds taken from its "system" subfolder; each play
 * replaces the previous effect, and a name without a file is ignored.
 */
#include "platform/linux/QtSounds.h"

#include <QDir>
#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

namespace tellhaven {

QtSounds::QtSounds(QString folder) : folder_(std::move(folder)) {}

QtSounds::~QtSounds() = default;

QString QtSounds::fileOf(Source source, const QString& name) const {
    const QDir folder(source == Source::system ? QDir(folder_).filePath(QStringLiteral("system")) : folder_);
    // Example: system sound "bell" resolves to folder/system/bell.wav.
    return folder.filePath(name + QStringLiteral(".wav"));
}

void QtSounds::play(Source source, const QString& name) {
    const QString file = fileOf(source, name);
    if (!QFileInfo(file).isFile()) return;
    // Replacing current_ releases the previous effect.
    current_ = std::make_unique<QSoundEffect>();
    current_->setSource(QUrl::fromLocalFile(file));
    // Starts as soon as the file has loaded.
    current_->play();
}

void QtSounds::stop() {
    if (current_) current_->stop();
    current_.reset();
}

}  // namespace tellhaven
