#pragma once

#include <QString>

#include <vector>

namespace tellhaven {

class Sounds;

// The sounds that can go with reminders and the auto-stop warning, by the ids the preference
// `nudgeSound` stores. Main thread only.
class AlertSound {
public:
    struct Choice {
        QString id;
        QString name;
        friend bool operator==(const Choice&, const Choice&) = default;
    };

    // The sounds the application ships, in the picker's order.
    static const std::vector<Choice>& custom();
    // The system sounds on offer, each with the id "mac:" and its name.
    static const std::vector<Choice>& mac();

    explicit AlertSound(Sounds& sounds);

    // Cuts off the sound playing and plays the one `id` names. Besides the choices, "none" plays
    // nothing and "system" plays the system sound "Glass"; any other id plays nothing.
    void play(const QString& id);

private:
    Sounds& sounds_;
};

}  // namespace tellhaven
