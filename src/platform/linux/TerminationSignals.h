#pragma once

#include <QObject>

class QSocketNotifier;

namespace tellhaven {

// Turns SIGTERM and SIGINT into a clean quit of the Qt event loop.
class TerminationSignals final : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

private:
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace tellhaven
