#pragma once

#include "app/StartPromptController.h"
#include "panels/StartPromptView.h"
#include "runtime/Task.h"

#include <QPointer>

#include <memory>
#include <optional>

namespace tellhaven {

class DesktopWindows;
class Preferences;
class Runtime;
class WindowCompositing;

// Shows the offer card at the top centre of the screen, over everything and on every desktop,
// without taking the keyboard; hides it after 30 s, when one of its buttons is used, or when the
// next card replaces it. Main thread only.
class StartPromptPanel final : public StartPromptController {
public:
    static constexpr double showFor = 30;
    // The card's top edge below the top of the screen's free area.
    static constexpr int topMargin = 20;

    StartPromptPanel(Runtime& runtime, Preferences& preferences, DesktopWindows& desktop,
                     const WindowCompositing& compositing);
    ~StartPromptPanel() override;
    StartPromptPanel(const StartPromptPanel&) = delete;
    StartPromptPanel& operator=(const StartPromptPanel&) = delete;

    void show(const Prompt& prompt, std::function<void()> onRecord,
              std::function<void(const QString& identifier)> onNever) override;
    void hide() override;

    // The card on screen, if any.
    StartPromptView* card() const { return card_; }

private:
    static Task<> dismissLater(StartPromptPanel* panel, std::weak_ptr<int> alive);

    Runtime& runtime_;
    Preferences& preferences_;
    DesktopWindows& desktop_;
    const WindowCompositing& compositing_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    QPointer<StartPromptView> card_;
    std::optional<TaskHandle> dismissTask_;
};

}  // namespace tellhaven
