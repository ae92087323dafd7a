#pragma once

#include "panels/Theme.h"
#include "runtime/Observed.h"
#include "shell/ToneLabel.h"

#include <QScrollArea>
#include <QString>

#include <functional>
#include <optional>

class QFormLayout;

namespace tellhaven {

class AppModel;
class Runtime;

// A settings tab: headed sections, one under the other, in a scrolling column. It serves the
// settings scroll requests whose targets `holds` accepts: when it comes on screen, or when a
// request arrives while it shows, it scrolls the section of that id to the top 250 ms later and
// clears the request.
class SettingsForm : public QScrollArea {
public:
    SettingsForm(AppModel& model, Runtime& runtime, std::function<bool(const QString& target)> holds,
                 QWidget* parent = nullptr);

    // A new section with a plain header; `id` names it for scroll requests.
    QFormLayout* section(const QString& header, const QString& id = {});
    // The section that carries `id`; none when no section does.
    QWidget* sectionWidget(const QString& id) const;

    // A short explanation under the control it is about, smaller and in the secondary colour.
    static ToneLabel* helpText(const QString& text);
    // A smaller line in a colour of the palette; without one, a help text.
    static ToneLabel* calloutText(const QString& text, std::optional<Theme::Color> tone);
    // A green "Allowed" with its check mark.
    static QWidget* allowedLabel();

protected:
    void showEvent(QShowEvent* event) override;

    AppModel& model_;
    Runtime& runtime_;

private:
    void scrollIfRequested();
    void scrollTo(const QString& id);

    std::function<bool(const QString&)> holds_;
    QWidget* content_;
    Subscription requestObservation_;
};

}  // namespace tellhaven
