#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

class BusyButton;
class ChangeNotifier;
class FormKeyboard;
class ProviderRoot;
class QBoxLayout;
class QLayout;
class QPushButton;
class QSpacerItem;
class QVBoxLayout;

// The frame of a record form: the top bar with its close icon and title, a scrolling page with a
// white card holding the form's sections (headings and rows of one or two inputs, in the order
// the form adds them) and the submit button, busy while a save runs, with an optional "Cancel".
// The form owns its inputs and their values; a failed save leaves them as they are. In a side
// panel or a dialog, Escape, a tap beside it or the close icon closes it at once while nothing
// was changed, and asks "Discard changes?" first once something was (DiscardGuard); on a page,
// Escape, the close icon and the drawer's entries do the same. "Cancel" closes at once. The
// keyboard starts in the first field.
//
// Object names: "panelTitle", "panelClose", "recordFormScroll", "recordFormCard", "sectionHeader",
// "saveButton", "cancelButton".
class RecordFormFrame : public QWidget {
    Q_OBJECT
public:
    RecordFormFrame(const QString &title, const QString &submitText, bool withCancel,
                    QWidget *parent = nullptr);
    // A frame titled `title` with SUBMIT and no "Cancel", filling `form` whole (a form opened in a
    // side panel); its close icon takes `form` off its navigator.
    static RecordFormFrame *fill(QWidget *form, const QString &title);

    // The parent of the inputs the form adds.
    QWidget *card() const { return m_card; }
    // By default the card takes its content's width, at most 1200 pixels; here it fills the page
    // up to `pixels`, centred.
    void setCardMaximumWidth(int pixels);
    // A soft shadow under the card, painted by the page around it.
    void setCardShadow(bool on);
    // The form straight on the white of the dialog that holds it: no room around the card, no
    // border of its own and its sides in line with the title bar's icon, so that a narrow dialog
    // gives its fields all its width.
    void setCardFlat();
    // A heading; without an icon name, the title alone.
    void addSection(const QString &title, const QString &iconName);
    // One row: `left`, and `right` beside it or an empty half. The two halves share the row's
    // top, so the rows of the two columns stay level whatever each input's height.
    void addInputs(QWidget *left, QWidget *right = nullptr);
    // One input across the whole row.
    void addWide(QWidget *input);
    // Below this width (pixels, the frame's) each row's right input goes under its left one;
    // 0, the default: rows never stack.
    void setStackBelow(int pixels);
    // A section the form fills itself (and may fill later).
    void addLayout(QLayout *layout);
    // The buttons, after everything else.
    void addButtons();

    BusyButton *submitButton() const { return m_submit; }
    // Tab order and Enter: a form whose own button submits it names that button here.
    FormKeyboard *keyboard() const { return m_keyboard; }
    QPushButton *cancelButton() const { return m_cancel; }
    // One step of a form of several (a booking's job card after "Save and continue"): the
    // keyboard goes to the step's first input, shown whole with its label, once the step is laid
    // out, wherever the focus was left by the step before.
    void startAtFirstInput();
    // While busy the submit button shows its ring and neither button can be pressed.
    void setBusy(bool busy);
    bool isBusy() const;
    // A page with a header of its own leaves the top bar out.
    void setTopBarVisible(bool visible);
    // The top bar's close icon drawn as a back arrow (a dialog that leads back to where it opened),
    // closing as before.
    void setBackArrow();
    // What is typed outlives the form (a draft kept for it): leaving it asks nothing.
    void setKeptWhenClosed(bool kept) { m_keptWhenClosed = kept; }

    // The holders a form reads, followed for it. Once the frame sits under the provider scope
    // (looked for at each showing and on the event loop's turn after it), `find` answers them;
    // from then on `refresh` runs at each showing and at each of their notifications (what they
    // hold shows), and `start` runs once, on the turn after they were found (the form's loads).
    struct Following {
        std::function<QList<ChangeNotifier *>(ProviderRoot &root)> find;
        std::function<void()> refresh;
        std::function<void()> start;
    };
    void follow(Following following);
    // The holders were found.
    bool holdersFound() const { return m_holdersFound; }

signals:
    void submitClicked();
    // "Cancel", or the close icon once the form may go.
    void closeRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void applyStacking();
    void askBeforeDiscarding();
    QCoro::Task<> closeAfterAsking();
    bool findHolders();
    void focusFirstInput();
    void followTurn();

    QWidget *m_topBar = nullptr;
    QList<QBoxLayout *> m_lines;     // the rows of addInputs
    QList<QSpacerItem *> m_loneGaps; // beside an input alone on its row
    int m_stackBelow = 0;
    QWidget *m_card = nullptr;
    QVBoxLayout *m_column = nullptr;
    BusyButton *m_submit = nullptr;
    QPushButton *m_cancel = nullptr;
    FormKeyboard *m_keyboard = nullptr;
    bool m_withCancel = false;
    bool m_cardShadow = false;
    bool m_keptWhenClosed = false;
    Following m_following;
    bool m_holdersFound = false;
    bool m_started = false;
    bool m_firstFocusPlaced = false;
};
