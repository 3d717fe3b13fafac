#pragma once

#include "ui/record_row_delegate.h"

#include <QCoroTask>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <any>
#include <functional>
#include <optional>

class QAbstractItemView;
class QWidget;
class RootLayout;

// Goes through the program as a user would, in one window, and writes a picture of every screen:
// the login and forgot-password pages, then, signed in, every route of the shell's table (a page
// that is "Not available yet" only once), the add, edit, view, delete-confirmation and
// failed-validation states of list pages and forms, the booking form's diagram and second step,
// each header control with the pointer resting on it, the user menu and the logout dialog. Each
// size gets a folder of its own ("1366x768/"), the pictures numbered in the order taken.
class ScreenTour {
public:
    struct Options {
        QString outDir;
        QList<QSize> sizes;
        QStringList routes; // only these inner routes; empty: all
        int settleMs = 700; // how long a screen is given to load before its picture
        bool states = true; // the panels and dialogs of each screen too
        QString login;
        QString password;
    };

    ScreenTour(QWidget *window, Options options);

    // Takes every picture; completes with 0 when all went well, else 1 (see problems()).
    QCoro::Task<int> run();

    QStringList written() const { return m_written; }
    QStringList problems() const { return m_problems; }
    QStringList skipped() const { return m_skipped; }

private:
    QCoro::Task<> settle(int ms = -1);
    QCoro::Task<bool> until(std::function<bool()> ready, int timeoutMs);
    void capture(const QString &name);
    void closeOverlays();
    // Pops the pages an action pushed over `page`.
    void backTo(QWidget *page);
    RootLayout *shell() const;
    QWidget *currentPage() const;
    QWidget *topOverlayContent() const;
    bool clickVisible(QWidget *root, const std::function<bool(QWidget *)> &matches);

    QCoro::Task<bool> signIn();
    QCoro::Task<> outerPages();
    QCoro::Task<> innerRoutes();
    QCoro::Task<> listStates(const QString &base);
    QCoro::Task<> refusedAmountState(QString base);
    QCoro::Task<> formValidation(const QString &base, QWidget *root);
    // A tab whose text boxes are checked: each emptied and the tab's button pressed, the checks'
    // texts pictured (nothing is sent), then the texts put back.
    QCoro::Task<> tabValidation(QString base, QPointer<QWidget> tab);
    // The tax table's row menu: its edit page (also sent with a box emptied) and delete question.
    QCoro::Task<> tableMenuStates(const QString &base);
    QCoro::Task<> shellStates();
    // The accounts overview's quick income and expense dialogs (also sent empty) and an income's
    // delete question.
    QCoro::Task<> accountsStates(const QString &base);
    // The first job card's create-invoice dialog, and the same sent with a discount it refuses.
    QCoro::Task<> createInvoiceStates(QString base);
    // The docked drawer used by keyboard: Tab into it, down to a group, opened by Right, the
    // keyboard on its first entry.
    QCoro::Task<> drawerKeyStates();
    // Opens, as a user does before choosing one of its entries, the drawer group that holds
    // `route` (a route the drawer offers); the drawer then looks as the program's does there.
    void openDrawerGroupOf(const QString &route);
    // The dashboard's calendar in its three views, an entry's detail and the quick booking.
    QCoro::Task<> dashboardStates();
    // The billing and report pages' own states: a chip chosen, the pay dialog and its failed
    // check, a template's preview, a report searched, a search that finds nothing, and a load
    // that failed (the client pointed at a closed port for that one picture).
    QCoro::Task<> billingStates(QString base);
    // Types `text` into the page's search (a list's, the templates' or each report tab's).
    void search(QWidget *page, const QString &text);
    // `reload` run while no server answers; the picture; then `reload` again with the server.
    QCoro::Task<> failedLoadState(QString base, std::function<void()> reload);
    // Each header control the page shows and no picture of this size has shown hovered yet: the
    // pointer rests on it (as a user's would, so the window controls' bar answers too), then
    // goes back to the middle of the window.
    QCoro::Task<> hoverStates();
    // Each kind of control in `root` with the keyboard's focus ring, once per size.
    QCoro::Task<> focusStates(QWidget *root);
    // The tour acts as a pointer user again: no focus ring on what it pictures next.
    void endKeyboardUse();
    // A table page's first row menu: its edit and delete entries, each once.
    QCoro::Task<> tableRowMenuStates(const QString &base, QAbstractItemView *table);
    // The page's branch dropdown with its list open, once per page and size.
    QCoro::Task<> branchListState(const QString &base);
    // The booking form's damage diagram (scrolled to, one mark set) and its second step.
    QCoro::Task<> serviceFormStates(const QString &base);
    // Rests the pointer on `target`, or in the middle of the window when null.
    void movePointer(QWidget *target);
    // Clicks that part of the page's first list row where the row paints it; false when no row
    // shows it.
    QCoro::Task<bool> clickRowPart(QWidget *page, RecordRowDelegate::Part part);
    // The first held record of this argument type, as a route argument; none when none is held.
    std::optional<std::any> sampleArgument(const QString &type) const;
    // Loads the records of this argument type when none is held yet.
    QCoro::Task<> loadSamples(QString type);

    QPointer<QWidget> m_window;
    Options m_options;
    QSize m_size;
    QMap<QString, int> m_counters; // the next picture's number in each folder
    bool m_placeholderTaken = false;
    QStringList m_hoveredTaken;  // header controls pictured hovered at this size
    bool m_edgeTaken = false;    // the window controls' bar, brought by the top edge, at this size
    bool m_discardTaken = false; // a panel's form asking before its changes are lost, this size
    QStringList m_focusTaken;    // kinds of control pictured with the focus ring at this size
    QStringList m_written;
    QStringList m_problems;
    QStringList m_skipped;
};
