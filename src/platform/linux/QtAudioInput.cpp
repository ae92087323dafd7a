/*
 * Captures the default input device in its preferred format and passes the first channel, as
 * normalized floats, to a handler in blocks of framesPerBuffer frames. Qt's readyRead drives
 * readAvailable, which holds bytes in pending_ until whole blocks have arrived. stop drops the
 * source, the handler and any partial block.
 */
#include "platform/linux/QtAudioInput.h"

#include "platform/linux/PulseAudioServer.h"

#include <QAudioDevice>
#include <QAudioSource>
#include <QIODevice>
#include <QMediaDevices>

namespace tellhaven {

QtAudioInput::QtAudioInput() = default;

QtAudioInput::~QtAudioInput() { stop(); }

bool QtAudioInput::start(BufferHandler onBuffer) {
    // Stopping first makes a repeated start replace the running source instead of adding a second
    // one.
    stop();
    if (!PulseAudioServer::isRunning()) return false;
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull()) return false;
    format_ = device.preferredFormat();
    if (!format_.isValid()) return false;
    source_ = std::make_unique<QAudioSource>(device, format_);
    io_ = source_->start();
    if (!io_ || source_->error() != QAudio::NoError) {
        stop();
        return false;
    }
    onBuffer_ = std::move(onBuffer);
    firstChannel_.resize(framesPerBuffer);
    // With source_ as the connection's context, the connection ends when stop resets source_.
    QObject::connect(io_, &QIODevice::readyRead, source_.get(), [this] { readAvailable(); });
    return true;
}

void QtAudioInput::stop() {
    if (source_) source_->stop();
    source_.reset();
    io_ = nullptr;
    onBuffer_ = nullptr;
    pending_.clear();
}

void QtAudioInput::readAvailable() {
    pending_ += io_->readAll();
    const qsizetype bufferBytes = format_.bytesForFrames(framesPerBuffer);
    const qsizetype frameBytes = format_.bytesPerFrame();
    qsizetype offset = 0;
    // Example: stereo 16-bit frames are 4 bytes, so a block is 4096 bytes; 10000 pending bytes
    // give two blocks and leave 1808.
    for (; pending_.size() - offset >= bufferBytes; offset += bufferBytes) {
        const char* frames = pending_.constData() + offset;
        for (int frame = 0; frame < framesPerBuffer; ++frame)
            firstChannel_[frame] = format_.normalizedSampleValue(frames + frame * frameBytes);
        onBuffer_(firstChannel_);
    }
    pending_.remove(0, offset);
}

}  // namespace tellhaven
