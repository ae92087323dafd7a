#include "app/AlertSound.h"

#include "platform/Sounds.h"

#include <algorithm>

namespace tellhaven {

namespace {

constexpr const char* macPrefix = "mac:";

// The choice whose id is `id`, or none.
const AlertSound::Choice* find(const std::vector<AlertSound::Choice>& choices, const QString& id) {
    auto found =
        std::find_if(choices.begin(), choices.end(), [&id](const AlertSound::Choice& c) { return c.id == id; });
    return found == choices.end() ? nullptr : &*found;
}

}  // namespace

const std::vector<AlertSound::Choice>& AlertSound::custom() {
    static const std::vector<Choice> choices{
        {"robot", "Cute robot"}, {"whistle", "Whistle"}, {"bird", "Bird chirp"},
        {"crickets", "Crickets"}, {"psst", "Psss psss"},
    };
    return choices;
}

const std::vector<AlertSound::Choice>& AlertSound::mac() {
    static const std::vector<Choice> choices = [] {
        std::vector<Choice> made;
        for (const char* name : {"Basso", "Blow", "Bottle", "Frog", "Funk", "Glass", "Hero", "Morse", "Ping", "Pop",
                                 "Purr", "Sosumi", "Submarine", "Tink"})
            made.push_back({macPrefix + QString(name), name});
        return made;
    }();
    return choices;
}

AlertSound::AlertSound(Sounds& sounds) : sounds_(sounds) {}

void AlertSound::play(const QString& id) {
    sounds_.stop();
    // The id comes from the preferences, which anyone may edit: only a listed sound plays, by the
    // name the list gives it.
    if (id == "system") {
        sounds_.play(Sounds::Source::system, "Glass");
    } else if (const Choice* choice = find(mac(), id)) {
        sounds_.play(Sounds::Source::system, choice->name);
    } else if (const Choice* choice = find(custom(), id)) {
        sounds_.play(Sounds::Source::application, choice->id);
    }
}

}  // namespace tellhaven
