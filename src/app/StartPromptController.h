#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace tellhaven {

// The offer card at the top of the screen; one card at a time.
class StartPromptController {
public:
    struct Never {
        QString identifier;
        QString name;
    };
    struct Prompt {
        QString symbol;
        QString title;
        QString message;
        std::optional<Never> never;
        QString actionTitle;
        std::optional<QString> neverTitle;
    };

    virtual ~StartPromptController() = default;
    // Replaces any card shown; every button hides the card before its handler runs.
    virtual void show(const Prompt& prompt, std::function<void()> onRecord,
                      std::function<void(const QString& identifier)> onNever) = 0;
    // Harmless when nothing is shown.
    virtual void hide() = 0;
};

}  // namespace tellhaven
