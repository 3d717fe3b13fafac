#pragma once

#include "models/setup_wizard_model.h"
#include "widgets/setup_step_form.h"

#include <QAbstractButton>
#include <QColor>
#include <QCoroTask>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <any>
#include <optional>

class BusyRing;
class QFrame;
class QGraphicsOpacityEffect;
class QPropertyAnimation;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class StripScroll;
class SetupWizardProvider;

namespace SetupWizardParts {
class Header;
class ProgressRing;
} // namespace SetupWizardParts

// One step of the set-up card's row: a circle with the step's icon (a check mark once done) and
// the step's title under it. What it shows is also readable as properties for tests: "stepKey",
// "stepState" ("done", "current" or "pending"), "circleSize", "ringWidth", "ringColor",
// "iconName", "iconColor", "iconSize".
class SetupStepNode : public QAbstractButton {
    Q_OBJECT
public:
    enum class State { Done, Current, Pending };

    static constexpr int nodeWidth = 80;

    SetupStepNode(const SetupWizardStep &step, bool isCurrent, QWidget *parent = nullptr);

    const SetupWizardStep &step() const { return m_step; }
    State state() const { return m_state; }
    bool isCurrent() const { return m_isCurrent; }
    int circleSize() const { return m_circleSize; }
    int ringWidth() const { return m_ringWidth; }
    QColor ringColor() const { return m_ringColor; }
    QString iconName() const { return m_iconName; }
    QColor iconColor() const { return m_iconColor; }
    int iconSize() const { return m_iconSize; }
    // The title as shown: at most two lines, the second cut with an ellipsis.
    QString shownTitle() const;
    // Grows or shrinks the circle and its ring from what the step's node showed before the
    // checklist was reloaded to what it shows now.
    void animateFrom(int circleSize, int ringWidth);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    SetupWizardStep m_step;
    State m_state;
    bool m_isCurrent;
    int m_circleSize;
    int m_ringWidth;
    QColor m_ringColor;
    QString m_iconName;
    QColor m_iconColor;
    int m_iconSize;
    QFont m_titleFont;
    QColor m_titleColor;
    QString m_shownTitle;
    QRect m_titleBox;
    qreal m_drawnCircle;
    qreal m_drawnRing;
};

// The dashboard's "Complete Garage Setup" card: the checklist of SetupWizardProvider with its
// progress ring, the row of steps and, while the server allows it, "Add Sample Data". A tap on
// a step opens what completes it (openStep: the form of the steps' table it was given or its
// shell holds; the set-up step dialog for a key the table does not list); afterwards the checklist
// is reloaded. It reads the holder of the ProviderScope it sits in and asks for the checklist once,
// after it is first shown (a checklist already held is shown as it is). Until a checklist has
// loaded it shows a spinner while loading and nothing (no space) otherwise.
//
// Object names for tests: "setupWizardSpinner", "setupWizardCard", "setupWizardHeader",
// "setupWizardProgress" (property "progress", 0..1, and its text "setupWizardPercent"),
// "setupWizardTitle", "setupWizardSubtitle", "addSampleDataButton", "setupWizardChevron",
// "setupWizardSteps" (the scrolling row), "setupStepNode" (SetupStepNode),
// "setupStepConnector" (property "done"); the stand-in of a form that is not part of the
// application yet: "setupStepPlaceholder".
class SetupWizardWidget : public QWidget {
    Q_OBJECT
public:
    static const QString title;
    static const QString subtitle;

    // A card inside the shell: its steps open the forms of the shell's table (RootLayout::tables).
    explicit SetupWizardWidget(QWidget *parent = nullptr);
    // A card whose steps open the forms of `steps`.
    SetupWizardWidget(QList<SetupStepForm> steps, QWidget *parent);
    ~SetupWizardWidget() override;

    // The icon of a step key ("circle" for one the card does not know).
    static QString iconForStep(const QString &stepKey);

    // Opens what completes `step` and, when that closes, reloads the checklist as its opening
    // says (only while the card is still there). Completes when the form has closed.
    QCoro::Task<> openStep(SetupWizardStep step);

    bool isExpanded() const { return m_isExpanded; }
    void setExpanded(bool expanded);

    QList<SetupStepNode *> stepNodes() const;
    SetupStepNode *stepNode(const QString &stepKey) const;
    // None until a checklist has arrived (the card's contents are made then).
    QPushButton *sampleDataButton() const { return m_sampleButton; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void connectHolder();
    void afterFirstFrame();
    void buildCard();
    // Shows the step row and the chevron as `m_isExpanded` says, fading the row when `animated`.
    void showExpanded(bool animated);
    void rebuild();
    void rebuildSteps(const SetupWizardStatus &status);
    QCoro::Task<> reload();
    QCoro::Task<> addSampleData();
    QCoro::Task<std::any> openSidePanel(const SetupStepForm &form);
    // The form that completes the step `stepKey`, from the card's table or else its shell's;
    // null for a key neither lists.
    const SetupStepForm *stepFormFor(const QString &stepKey);

    void fadeSteps(bool in);

    std::optional<QList<SetupStepForm>> m_steps;
    QPointer<SetupWizardProvider> m_provider;
    bool m_isExpanded = true;
    bool m_firstShowDone = false;

    BusyRing *m_spinner;
    QFrame *m_card;
    // The card's contents: none until buildCard.
    SetupWizardParts::Header *m_header = nullptr;
    SetupWizardParts::ProgressRing *m_progress = nullptr;
    QLabel *m_percent = nullptr;
    QPushButton *m_sampleButton = nullptr;
    QLabel *m_chevron = nullptr;
    QScrollArea *m_stepsArea = nullptr;
    QWidget *m_stepsRow = nullptr;
    QHBoxLayout *m_stepsLayout = nullptr;
    StripScroll *m_stripScroll = nullptr;
    // The steps the nodes show: a notification or a show over the same checklist makes none anew.
    std::optional<QList<SetupWizardStep>> m_shownSteps;
    QGraphicsOpacityEffect *m_stepsOpacity = nullptr;
    QPointer<QPropertyAnimation> m_stepsFade;
};
