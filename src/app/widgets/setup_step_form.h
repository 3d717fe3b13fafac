#pragma once

#include "ui/route.h"

#include <QString>

// What completes one step of the set-up card, and how it opens. The table of them is the
// composition's (AppShell::setupSteps); the shell hands it to the card.
struct SetupStepForm {
    enum class Opening {
        SidePanel, // a form in a side panel; reload when it closes, whatever it returned
        Dialog,    // a dialog; reload when it closes with true (a saved record)
        Page,      // a page pushed on the navigator; reload when it closes with true
    };

    QString stepKey;
    Opening opening;
    QString formName; // the screen that completes the step
    // Builds the form; empty while that form is not part of the application yet, when a stand-in
    // saying so opens the same way instead.
    Route::PageBuilder build;
};
