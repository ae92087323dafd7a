#pragma once

#include "app/ModelFixture.h"
#include "panels/CornerButton.h"
#include "panels/FrameClock.h"
#include "panels/RecorderCaption.h"
#include "panels/RecorderWindowView.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QTest>

namespace tellhaven {

// The recorder view shown on its own over the model, on virtual time.
class ViewFixture : public ModelFixture {
public:
    FrameClock frames{scheduler};
    RecorderWindowView view{model, preferences, scheduler, frames};

    ViewFixture() {
        view.show();
        settle();
    }

    // Long enough for every ease and spring to end.
    void settle() { advance(1); }

    template <class T = QWidget>
    T& child(const char* name) {
        auto* found = view.findChild<T*>(name);
        if (!found) ADD_FAILURE() << "no " << name;
        return *found;
    }
    CornerButton& skipButton() { return child<CornerButton>("skipButton"); }
    CornerButton& pauseButton() { return child<CornerButton>("pauseButton"); }
    CornerButton& deleteButton() { return child<CornerButton>("deleteButton"); }

    bool shows(QWidget& widget) { return widget.isVisibleTo(&view); }

    // The caption's texts as a user reads them, top to bottom.
    QStringList captionTexts() {
        QStringList texts;
        for (QLabel* label : child<RecorderCaption>("caption").findChildren<QLabel*>())
            if (shows(*label) && !label->text().isEmpty()) texts << label->text();
        return texts;
    }

    void enter(QWidget& widget) {
        QEnterEvent event(QPointF(5, 5), widget.mapTo(&view, QPointF(5, 5)), widget.mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(&widget, &event);
    }
    void leave(QWidget& widget) {
        QEvent event(QEvent::Leave);
        QApplication::sendEvent(&widget, &event);
    }

    // Makes the view the key window, as a click on the panel does.
    void makeKey() { activate(view); }
    static void activate(QWidget& window) {
        window.activateWindow();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::activeWindow(), &window);
    }

    void beginNaming(double duration = 83) { model.phase.set(AppModel::Phase::naming("Memo", duration)); }
    void beginRecording() { model.phase.set(AppModel::Phase::recording("Memo", scheduler.wallNow())); }
};

}  // namespace tellhaven
