#pragma once

#include "platform/AudioInput.h"

#include <QAudioFormat>
#include <QByteArray>

#include <memory>
#include <vector>

class QAudioSource;
class QIODevice;

namespace tellhaven {

// The default input device through QtMultimedia, in the device's own format. Buffers arrive on
// the thread that started it, from its Qt event loop.
class QtAudioInput final : public AudioInput {
public:
    QtAudioInput();
    ~QtAudioInput() override;
    QtAudioInput(const QtAudioInput&) = delete;
    QtAudioInput& operator=(const QtAudioInput&) = delete;

    bool start(BufferHandler onBuffer) override;
    void stop() override;

private:
    static constexpr int framesPerBuffer = 1024;

    void readAvailable();

    std::unique_ptr<QAudioSource> source_;
    QIODevice* io_ = nullptr;  // owned by `source_`
    BufferHandler onBuffer_;
    QAudioFormat format_;
    QByteArray pending_;
    std::vector<float> firstChannel_;
};

}  // namespace tellhaven
