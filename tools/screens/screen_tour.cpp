/*
 * Drives the live application window through its pages at each configured size and saves PNG
 * pictures of the states it reaches. run() waits for the login page, pictures the pages outside
 * the shell, signs in and hands over to innerRoutes(), which opens routes one by one and picks
 * state helpers by route name or page type. The steps are coroutines on the GUI thread: while one
 * waits, the event loop runs and widgets may be destroyed, hence the QPointers checked after
 * waits. capture() files pictures by m_size, so that is set before a picture is taken. Problems
 * decide the exit code; skipped states do not.
 */
#include "screen_tour.h"

#include "composition/app_routes.h"
#include "core/route_names.h"
#include "models/branch_model.h"
#include "models/jobcard_model.h"
#include "models/user_model.h"
#include "providers/account_provider.h"
#include "providers/inventory_provider.h"
#include "providers/invoice_provider.h"
#include "providers/jobcard_provider.h"
#include "providers/quotation_provider.h"
#include "providers/sales_provider.h"
#include "providers/user_provider.h"
#include "providers/vehicle_provider.h"
#include "records/api/api_client.h"
#include "records/lists/record_list_page.h"
#include "screens/accounts/accounts_screen.h"
#include "screens/auth/login_screen.h"
#include "screens/compliance/compliance_screen.h"
#include "screens/compliance/compliance_table_model.h"
#include "screens/dashboard/dashboard_screen.h"
#include "screens/jobcards/create_invoice_dialog.h"
#include "ui/app_dropdown.h"
#include "ui/app_text_field.h"
#include "ui/busy_button.h"
#include "ui/focus_ring.h"
#include "ui/navigator.h"
#include "ui/overlay_host.h"
#include "ui/overlay_route.h"
#include "ui/providers.h"
#include "ui/record_list_view.h"
#include "ui/record_table_view.h"
#include "ui/refreshable_scroll_area.h"
#include "ui/snack_bar_host.h"
#include "widgets/app_drawer.h"
#include "widgets/calendar_body_view.h"
#include "widgets/dashboard_calendar_widget.h"
#include "widgets/drawer_menu.h"
#include "widgets/root_layout.h"
#include "widgets/setup_wizard_widget.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <algorithm>

#include <QCoroTimer>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace {

// Collects matching descendants in the order findChildren yields them. isVisible() is false as
// soon as an ancestor is hidden, so widgets on a hidden tab or page drop out, while one that is
// merely scrolled out of view still counts. A null root gives an empty list, which lets callers
// write visibleChildren<T>(topOverlayContent()).value(0) and get nullptr when nothing is open.
template <class T> QList<T *> visibleChildren(QWidget *root) {
    QList<T *> found;
    if (!root)
        return found;
    for (T *child : root->findChildren<T *>()) {
        if (child->isVisible())
            found.append(child);
    }
    return found;
}

// A picture's file name from a route or state: "/customer-list" gives "customer-list".
QString fileStem(const QString &name) {
    // Works on the lowered text and turns a whole run of other characters into one hyphen:
    // "/reports-Job Cards" becomes "-reports-job-cards", then loses its leading hyphen. A hyphen
    // at the end stays. A name with nothing usable, such as "/", ends up empty and is called
    // "page".
    static const QRegularExpression unsafe(QStringLiteral("[^a-z0-9-]+"));
    QString stem = name.toLower();
    stem.replace(unsafe, QStringLiteral("-"));
    while (stem.startsWith(QLatin1Char('-')))
        stem.remove(0, 1);
    return stem.isEmpty() ? QStringLiteral("page") : stem;
}

// True for the page itself or for a descendant of that name, shown or not. A null page counts as
// no placeholder, so the caller need not test currentPage() first.
bool isPlaceholder(QWidget *page) {
    return page && (page->objectName() == QLatin1String("placeholderPage") ||
                    page->findChild<QWidget *>(QStringLiteral("placeholderPage")));
}

// The submit button of a form: the last shown busy button with a text.
BusyButton *submitButton(QWidget *root) {
    // "Last" means last in the widget tree, not lowest on the screen. Buttons without a text are
    // passed over, so an icon-only busy button cannot be mistaken for the submit. The result is
    // nullptr when root is null or holds no such button.
    BusyButton *last = nullptr;
    for (BusyButton *button : visibleChildren<BusyButton>(root)) {
        if (!button->text().trimmed().isEmpty())
            last = button;
    }
    return last;
}

// The visible widget of that name under `root`, if any.
QWidget *visibleNamed(QWidget *root, const char *name) {
    if (!root)
        return nullptr;
    // Searches the descendants only, so a root that itself bears the name is not found. The name
    // must match exactly, and hidden widgets of the same name are passed over until a visible one
    // turns up.
    for (QWidget *widget : root->findChildren<QWidget *>(QString::fromLatin1(name)))
        if (widget->isVisible())
            return widget;
    return nullptr;
}

// Copies the first record into the any, so the sample stays valid when the provider later reloads
// its list. The any holds exactly Record, and whoever takes it out must name that same type, as
// createInvoiceStates() does with JobCardModel.
template <class Record> std::optional<std::any> firstOf(const QList<Record> &records) {
    if (records.isEmpty())
        return std::nullopt;
    return std::any(records.constFirst());
}

} // namespace

ScreenTour::ScreenTour(QWidget *window, Options options)
    : m_window(window)
    , m_options(std::move(options)) {}

// Suspends the calling coroutine for a while and lets the event loop go on, which is what gives
// pages time to load, lay out and paint. A negative time stands for the configured settleMs. The
// timer lives in the coroutine's frame, so it survives the suspension, and it is started first
// because an idle timer has no timeout to wait for.
QCoro::Task<> ScreenTour::settle(int ms) {
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(ms < 0 ? m_options.settleMs : ms);
    co_await timer;
}

// Polls the condition about every 50 ms. It is tested before the first wait, so a condition that
// already holds returns true without suspending. The clock is looked at only after a failed test,
// so with a limit of 20000 the answer false can come slightly later than 20 seconds.
QCoro::Task<bool> ScreenTour::until(std::function<bool()> ready, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!ready()) {
        if (clock.elapsed() > timeoutMs)
            co_return false;
        co_await settle(50);
    }
    co_return true;
}

// Saves the window as it looks now under the folder of m_size. It does not wait for anything
// itself: the caller must have let the page settle and must have checked that the window still
// exists.
void ScreenTour::capture(const QString &name) {
    if (!m_window)
        return;
    // One folder per size, taken from m_size and not from the window's real size. With m_size at
    // 1366 by 768 the folder is "<outDir>/1366x768".
    const QString folder =
        QStringLiteral("%1/%2x%3").arg(m_options.outDir).arg(m_size.width()).arg(m_size.height());
    QDir().mkpath(folder);
    // The number counts pictures per folder, so sorting by name gives the order of the tour. The
    // first picture of a folder is "00-login.png", and with states on the second is
    // "01-forgot-password.png". Two digits are a minimum width: the hundred and first picture is
    // simply numbered 100. The count also rises when saving fails.
    const QString path = QStringLiteral("%1/%2-%3.png")
                             .arg(folder)
                             .arg(m_counters[folder]++, 2, 10, QLatin1Char('0'))
                             .arg(fileStem(name));
    // An open popup (a dropdown's list, a picker) is a window of its own: drawn where it stands.
    QPixmap picture = m_window->grab();
    // The window's own grab holds only its child widgets, so visible popup windows are painted on
    // top of it. Subtracting the two global origins gives the place inside the picture: a popup at
    // (300, 400) over a window at (100, 50) is drawn at (200, 350). What falls outside the picture
    // is cut off.
    QPainter painter(&picture);
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top != m_window && top->isVisible() && top->windowType() == Qt::Popup)
            painter.drawPixmap(top->mapToGlobal(QPoint(0, 0)) - m_window->mapToGlobal(QPoint(0, 0)),
                               top->grab());
    }
    // Painting has to be finished before the pixmap is saved, hence the explicit end instead of
    // leaving it to the destructor.
    painter.end();
    // A picture that cannot be written does not stop the tour, but its entry in m_problems makes
    // run() return 1 at the end.
    if (picture.save(path, "PNG"))
        m_written.append(path);
    else
        m_problems.append(QStringLiteral("could not write ") + path);
}

// Brings the window back to a plain page. The helpers use it to leave dialogs without answering
// them, which is what keeps delete, exit and logout questions from being carried out.
void ScreenTour::closeOverlays() {
    if (!m_window)
        return;
    OverlayHost::of(m_window)->closeAll();
    // A message left by the last action would otherwise cover the pictures that follow.
    SnackBarHost::of(m_window)->hideCurrent();
}

// Looks the shell up afresh on each call instead of caching it, because it comes into being at
// sign-in and may go away during a wait. The nullptr it gives until a shell is visible is also how
// signIn() tells that signing in has not succeeded yet.
RootLayout *ScreenTour::shell() const {
    if (!m_window)
        return nullptr;
    for (RootLayout *layout : m_window->findChildren<RootLayout *>()) {
        if (layout->isVisible())
            return layout;
    }
    return nullptr;
}

// The page on top of the shell's inner navigator, or nullptr without a shell. The answer changes
// with each push and pop, so code that acts after a wait asks again or compares with the page it
// remembered.
QWidget *ScreenTour::currentPage() const {
    RootLayout *layout = shell();
    return layout ? layout->innerNavigator()->currentPage() : nullptr;
}

// The content of the topmost overlay, or nullptr when none is open. listStates() relies on that
// nullptr to tell a form opened in a panel from a form pushed as a page of its own.
QWidget *ScreenTour::topOverlayContent() const {
    if (!m_window)
        return nullptr;
    OverlayRoute *top = OverlayHost::of(m_window)->topRoute();
    return top ? top->content() : nullptr;
}

// Clicks the first visible, enabled button that matches and stops there. The click runs its slots
// before it returns and may delete buttons that are still in the list, so the list must not be
// touched after it. True means that a button was clicked, not that anything came of it; false
// means that no enabled button matched.
bool ScreenTour::clickVisible(QWidget *root, const std::function<bool(QWidget *)> &matches) {
    for (QAbstractButton *button : visibleChildren<QAbstractButton>(root)) {
        if (button->isEnabled() && matches(button)) {
            button->click();
            return true;
        }
    }
    return false;
}

// The order is fixed: the pages outside the shell can be pictured only before signing in, and the
// inner routes need the shell and the records that come with it. The result is a process exit
// code, 0 only when the tour came to its end with m_problems empty.
QCoro::Task<int> ScreenTour::run() {
    QPointer<QWidget> window = m_window;
    // With overlay animations off, the fixed waits before a capture need not allow for an overlay
    // that is still moving or fading in.
    OverlayHost::setAnimationsEnabled(false);
    // The pointer rests in the middle of the window: at the top edge it would call up the window
    // controls' bar over every picture.
    if (window) {
        QCursor::setPos(window->mapToGlobal(window->rect().center()));
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(window, &leave);
    }
    // Without a configured size nothing would be pictured, since both outerPages() and
    // innerRoutes() loop over this list.
    if (m_options.sizes.isEmpty())
        m_options.sizes = {QSize(1366, 768)};

    // Gives the login page up to 20 seconds to appear. The condition tests m_window itself,
    // because it is called again after waits in which the window may have been closed.
    const bool ready = co_await until(
        [this] { return m_window && !visibleChildren<LoginScreen>(m_window).isEmpty(); }, 20000);
    // A window closed during the tour ends it with 1 but adds no problem text, so the caller sees
    // the failure from the exit code alone.
    if (!window)
        co_return 1;
    if (!ready) {
        m_problems.append(QStringLiteral("the login page never showed"));
        co_return 1;
    }
    co_await outerPages();
    if (!window)
        co_return 1;
    if (!co_await signIn()) {
        m_problems.append(QStringLiteral("signing in failed"));
        co_return 1;
    }
    co_await innerRoutes();
    // Entries in m_skipped are left out of the result on purpose of this test: a route without a
    // sample record or a list without an add button still allows 0.
    co_return m_problems.isEmpty() ? 0 : 1;
}

// Makes two passes over the sizes. The first pictures the clean login page and the forgot-password
// page, the second the login page with its messages. Merging the passes would put the messages of
// one size into the clean login picture of the next.
QCoro::Task<> ScreenTour::outerPages() {
    QPointer<QWidget> window = m_window;
    for (const QSize &size : m_options.sizes) {
        // m_size is set together with the resize, because capture() takes the folder from it.
        // Setting only one of the two would file a picture under the wrong size.
        m_size = size;
        window->resize(size);
        co_await settle();
        if (!window)
            co_return;
        capture(QStringLiteral("login"));
        if (!m_options.states)
            continue;
        // value(0) on an empty list gives nullptr, so a missing login page skips the
        // forgot-password picture for this size and leaves the rest of the loop going.
        LoginScreen *login = visibleChildren<LoginScreen>(window).value(0);
        Navigator *outer = login ? Navigator::of(login) : nullptr;
        if (!outer)
            continue;
        outer->pushNamed(AppRoutes::forgotPasswordRoute);
        co_await settle();
        if (!window)
            co_return;
        capture(QStringLiteral("forgot-password"));
        // Goes back to the login page before the next size starts, since that round pictures it
        // first and then looks for a visible LoginScreen to find the navigator.
        outer->maybePop();
        co_await settle(200);
        if (!window)
            co_return;
    }
    if (!m_options.states)
        co_return;
    // A sign-in sent empty, last: its messages stay on the page.
    for (const QSize &size : m_options.sizes) {
        // The form is sent again at each size. The resize and the click share one wait, so the
        // picture shows the messages laid out for the new width.
        m_size = size;
        window->resize(size);
        if (LoginScreen *login = visibleChildren<LoginScreen>(window).value(0))
            login->loginButton()->click();
        co_await settle();
        if (!window)
            co_return;
        capture(QStringLiteral("login-invalid"));
    }
}

// Fills in and sends the login form, then waits for the shell. False covers a missing login page,
// a closed window and a shell that did not appear in time; run() adds the problem text for the
// caller.
QCoro::Task<bool> ScreenTour::signIn() {
    QPointer<QWidget> window = m_window;
    LoginScreen *login = visibleChildren<LoginScreen>(window).value(0);
    if (!login)
        co_return false;
    // Typed as a user types, so the page sees what it sees from a keyboard.
    login->loginField()->lineEdit()->clear();
    // The keys go to the inner line edit one character at a time and are inserted at its cursor.
    // Clearing the field first keeps a text that is already there from being mixed with the typed
    // one.
    QTest::keyClicks(login->loginField()->lineEdit(), m_options.login);
    login->passwordField()->lineEdit()->clear();
    QTest::keyClicks(login->passwordField()->lineEdit(), m_options.password);
    login->loginButton()->click();
    // The pages are pictured as a pointer user sees them; the focus pictures press keys anew.
    endKeyboardUse();
    // The visible shell is the only sign of success that is looked for. A refused sign-in is
    // therefore noticed only when the 20 seconds have run out.
    const bool shown = co_await until([this] { return shell() != nullptr; }, 20000);
    if (!window)
        co_return false;
    co_return shown;
}

// Turns the argument type named in the route table into a record the page can open with. It reads
// what the providers hold at this moment and fetches nothing, so the answer depends on the pages
// visited so far and on loadSamples(). An unknown type and an empty list both give nullopt. A
// route with a new argument type needs a branch here, otherwise innerRoutes() skips it or leaves
// out its edit picture.
std::optional<std::any> ScreenTour::sampleArgument(const QString &type) const {
    ProviderRoot *root = shell() ? Providers::of(shell()) : nullptr;
    if (!root)
        return std::nullopt;
    const UserProvider &users = root->read<UserProvider>();
    if (type == QLatin1String("CustomerModel"))
        return firstOf(users.customers());
    if (type == QLatin1String("EmployeeModel"))
        return firstOf(users.employees());
    if (type == QLatin1String("StaffModel"))
        return firstOf(users.supportStaff());
    if (type == QLatin1String("AccountantModel"))
        return firstOf(users.accountants());
    if (type == QLatin1String("BranchAdminModel"))
        return firstOf(users.branchAdmins());
    if (type == QLatin1String("VehicleModel"))
        return firstOf(root->read<VehicleProvider>().vehicles());
    if (type == QLatin1String("VehicleSaleModel"))
        return firstOf(root->read<SalesProvider>().vehicleSales());
    if (type == QLatin1String("VehicleTypeModel"))
        return firstOf(root->read<VehicleProvider>().types());
    if (type == QLatin1String("VehicleBrand"))
        return firstOf(root->read<VehicleProvider>().brands());
    if (type == QLatin1String("VehicleModelItem"))
        return firstOf(root->read<VehicleProvider>().models());
    if (type == QLatin1String("VehicleColor"))
        return firstOf(root->read<VehicleProvider>().colors());
    if (type == QLatin1String("ProductModel"))
        return firstOf(root->read<InventoryProvider>().products());
    if (type == QLatin1String("SupplierModel"))
        return firstOf(root->read<InventoryProvider>().suppliers());
    if (type == QLatin1String("JobCardModel"))
        return firstOf(root->read<JobCardProvider>().jobCards());
    if (type == QLatin1String("QuotationModel"))
        return firstOf(root->read<QuotationProvider>().quotations());
    if (type == QLatin1String("IncomeModel"))
        return firstOf(root->read<AccountProvider>().incomes());
    if (type == QLatin1String("ExpenseModel"))
        return firstOf(root->read<AccountProvider>().expenses());
    if (type == QLatin1String("TaxRateModel"))
        return firstOf(root->read<AccountProvider>().taxRates());
    if (type == QLatin1String("InvoiceModel"))
        return firstOf(root->read<InvoiceProvider>().invoices());
    // The "map" type is not a record class but a JSON object built from the first employee.
    // Without employees the test fails and the function falls through to nullopt like an unknown
    // type.
    if (type == QLatin1String("map") && !users.employees().isEmpty()) {
        // A staff member as the user-detail page reads one.
        const EmployeeModel &e = users.employees().constFirst();
        // The texts are converted to std::string, which toStdString() encodes as UTF-8, while the
        // salary is handed over in the type the record holds.
        Json person = {{"name", e.fullName().toStdString()},
                       {"role", e.designation.toStdString()},
                       {"email", e.email.toStdString()},
                       {"mobile", e.mobile.toStdString()},
                       {"status", e.status.toStdString()},
                       {"joiningDate", e.joinDate.toStdString()},
                       {"salary", e.salary}};
        return std::any(person);
    }
    return std::nullopt;
}

// Fetches only the two kinds of record handled here; other types must have been loaded by earlier
// pages. The type is taken by value, so the coroutine owns its text across the fetch. A type can
// match only one of the two branches, so root is not used again after a wait.
QCoro::Task<> ScreenTour::loadSamples(QString type) {
    // Records that no page has loaded by the time a route needs one.
    ProviderRoot *root = shell() ? Providers::of(shell()) : nullptr;
    if (!root)
        co_return;
    if (type == QLatin1String("VehicleSaleModel")) {
        QPointer<SalesProvider> sales = &root->read<SalesProvider>();
        // Fetches only when the list is empty, so later sizes reuse what the first one loaded.
        if (sales->vehicleSales().isEmpty())
            co_await sales->fetchVehicleSales();
    }
    if (type == QLatin1String("InvoiceModel")) {
        QPointer<InvoiceProvider> invoices = &root->read<InvoiceProvider>();
        if (invoices->invoices().isEmpty())
            co_await invoices->fetchInvoices(false);
    }
}

// Walks the route table once per size. For a route it finds an argument if one is required, opens
// the page as the sole entry of the inner navigator, pictures it, and then runs the helpers that
// suit its name or type. The helpers may leave a panel or a pushed page behind, so the next round
// starts by clearing overlays and replacing the whole stack.
QCoro::Task<> ScreenTour::innerRoutes() {
    QPointer<QWidget> window = m_window;
    for (int sizeIndex = 0; sizeIndex < m_options.sizes.size(); ++sizeIndex) {
        m_size = m_options.sizes.at(sizeIndex);
        // These marks say which one-off pictures this size already has. They are reset here so
        // that each size's folder gets its own set of placeholder, hover, top-edge, discard and
        // focus pictures.
        m_placeholderTaken = false;
        m_hoveredTaken.clear();
        m_edgeTaken = false;
        m_discardTaken = false;
        m_focusTaken.clear();
        window->resize(m_size);
        co_await settle();
        if (!window)
            co_return;

        // An empty routes option means the whole table; otherwise only the names listed are
        // visited, still in the table's order.
        for (const AppRoutes::InnerRoute &route : AppRoutes::innerRoutes()) {
            if (!m_options.routes.isEmpty() && !m_options.routes.contains(route.name))
                continue;
            std::any argument;
            // Only Required routes get their record before the first push. Optional and Lenient
            // ones are opened with an empty argument here and opened a second time with a sample
            // further down, for the "-edit" picture.
            if (route.kind == AppRoutes::ArgumentKind::Required) {
                co_await loadSamples(route.argumentType);
                if (!window)
                    co_return;
                const std::optional<std::any> sample = sampleArgument(route.argumentType);
                if (!sample) {
                    // Noted for the first size only, otherwise the same line would be repeated for
                    // each further size.
                    if (sizeIndex == 0)
                        m_skipped.append(route.name + QStringLiteral(": no ") + route.argumentType +
                                         QStringLiteral(" to show"));
                    continue;
                }
                argument = *sample;
            }
            // The shell is looked up again for each route, since it may have gone during the waits
            // of the one before. Without it no later route can be opened either, so this counts as
            // a problem and ends the walk.
            RootLayout *layout = shell();
            if (!layout) {
                m_problems.append(route.name + QStringLiteral(": the shell is gone"));
                co_return;
            }
            closeOverlays();
            // Opens the route's drawer group before the push, so the picture shows the menu with
            // the group unfolded.
            openDrawerGroupOf(route.name);
            // The predicate answers false for each route on the stack, so none is kept and the new
            // page stands alone. That gives backTo() and maybePop() a known bottom: whatever a
            // helper pushes later lies above this page.
            layout->innerNavigator()->pushNamedAndRemoveUntil(
                route.name, [](const Route &) { return false; }, argument);
            // A stand-in page shows at once: known before the page is given time to load.
            co_await settle(50);
            if (!window)
                co_return;
            const bool placeholder = isPlaceholder(currentPage());
            // The long wait is left out only for a placeholder page when this size already has its
            // placeholder picture. The first placeholder is given the full time, because it is
            // about to be pictured.
            if (!placeholder || !m_placeholderTaken) {
                co_await settle();
                if (!window)
                    co_return;
            }
            // The dashboard has its own sequence and then leaves the round, so the tab, list and
            // form steps below do not apply to it. The calendar and card pictures are taken even
            // with states off. The keyboard walk through the drawer comes last, and
            // endKeyboardUse() follows it so that its focus does not show on the next page.
            if (route.name == AppRoutes::dashboardRoute) {
                capture(route.name);
                co_await dashboardStates();
                if (!window)
                    co_return;
                if (m_options.states) {
                    co_await hoverStates();
                    if (!window)
                        co_return;
                    co_await focusStates(window);
                    if (!window)
                        co_return;
                    co_await shellStates();
                    if (!window)
                        co_return;
                    co_await drawerKeyStates();
                    endKeyboardUse();
                }
                if (!window)
                    co_return;
                continue;
            }
            if (placeholder) {
                // One stand-in page shows them all.
                if (m_placeholderTaken) {
                    if (sizeIndex == 0)
                        m_skipped.append(route.name + QStringLiteral(": not available yet"));
                    continue;
                }
                // The mark is set at the first placeholder of this size. Later ones land in the
                // branch above and are listed as skipped, again for the first size only.
                m_placeholderTaken = true;
                capture(route.name + QStringLiteral("-not-available-yet"));
                continue;
            }
            capture(route.name);
            if (m_options.states) {
                // Run on ordinary pages too, because the dashboard may lack some header controls.
                // Those already pictured at this size are passed over, so most calls find little
                // to do.
                co_await hoverStates();
                if (!window)
                    co_return;
            }
            // A page of tabs: each further tab once.
            if (QPointer<QTabWidget> tabs = visibleChildren<QTabWidget>(currentPage()).value(0)) {
                // Starts at 1 because tab 0 is what the picture before has shown, assuming the
                // page opens on it. The QPointer is part of the loop condition, since the page may
                // replace its tabs during a wait.
                for (int i = 1; tabs && i < tabs->count(); ++i) {
                    tabs->setCurrentIndex(i);
                    co_await settle(300);
                    if (!window)
                        co_return;
                    // Named before the awaits: GCC 12 destroys a temporary inside a co_await
                    // twice, and a tab's text shares its buffer with the tab bar.
                    const QString tabName =
                        route.name + QLatin1Char('-') + (tabs ? tabs->tabText(i) : QString());
                    if (tabs)
                        capture(tabName);
                    if (m_options.states)
                        co_await branchListState(tabName);
                    if (!window)
                        co_return;
                    if (m_options.states && tabs) {
                        // The tab shown is held in a QPointer and handed over by value, so
                        // tabValidation() can still tell whether it exists.
                        QPointer<QWidget> shownTab = tabs->currentWidget();
                        co_await tabValidation(tabName, shownTab);
                    }
                    if (!window)
                        co_return;
                }
            }
            // A page of tabs drawn by a bare tab bar: each further tab once.
            if (QPointer<QTabBar> bar = visibleChildren<QTabBar>(currentPage()).value(0);
                bar && !qobject_cast<QTabWidget *>(bar->parentWidget())) {
                // The parent test above leaves out the bar that belongs to a QTabWidget, whose
                // tabs have just been pictured. Without it the same tabs would be pictured twice.
                for (int i = 1; bar && i < bar->count(); ++i) {
                    bar->setCurrentIndex(i);
                    co_await settle(300);
                    if (!window)
                        co_return;
                    if (bar)
                        capture(route.name + QLatin1Char('-') + bar->tabText(i));
                }
                // Goes back to the first tab, so that the branch list, validation and list steps
                // below work on the page as it first opened.
                if (bar)
                    bar->setCurrentIndex(0);
            }
            if (!m_options.states)
                continue;
            co_await branchListState(route.name);
            if (!window)
                co_return;
            // These four routes get billingStates() in addition to the steps chosen below. The two
            // that end in "-list" go on to listStates() afterwards, which needs the rows back, so
            // billingStates() empties the search field again after its fruitless search.
            const bool ownStates = route.name == QLatin1String("/invoice-list") ||
                                   route.name == QLatin1String("/quotation-list") ||
                                   route.name == QLatin1String("/invoice-templates") ||
                                   route.name == QLatin1String("/reports");
            if (ownStates) {
                co_await billingStates(route.name);
                if (!window)
                    co_return;
            }
            // The order of the tests matters: the page's class is asked first, so an accounts or
            // compliance page keeps its own helper whatever its route is called. Other pages count
            // as lists by the "-list" ending or by being a RecordListPage.
            if (qobject_cast<AccountsScreen *>(currentPage()))
                co_await accountsStates(route.name);
            else if (qobject_cast<ComplianceScreen *>(currentPage()))
                co_await tableMenuStates(route.name);
            else if (route.name.endsWith(QLatin1String("-list")) ||
                     qobject_cast<RecordListPage *>(currentPage()))
                co_await listStates(route.name);
            if (window && route.name == QLatin1String("/jobcard-list"))
                co_await createInvoiceStates(route.name);
            else if (route.kind == AppRoutes::ArgumentKind::None &&
                     route.name.endsWith(QLatin1String("-add"))) {
                // The page was opened without an argument, so its form is fresh and sending it at
                // once shows the messages for missing input.
                co_await formValidation(route.name, currentPage());
                if (window && currentPage() &&
                    currentPage()->objectName() == QLatin1String("serviceFormScreen"))
                    co_await serviceFormStates(route.name);
            } else if (route.kind == AppRoutes::ArgumentKind::Optional ||
                       route.kind == AppRoutes::ArgumentKind::Lenient) {
                // The form is first sent as it opened, without a record. Only then is the route
                // opened again with a sample, so the refused form and the edit form get separate
                // pictures.
                co_await formValidation(route.name, currentPage());
                if (window && route.name == QLatin1String(Routes::invoiceForm))
                    co_await refusedAmountState(route.name);
                if (const std::optional<std::any> sample = sampleArgument(route.argumentType)) {
                    // The same replacing push as above: the form with its messages is dropped from
                    // the stack instead of staying below the edit form.
                    shell()->innerNavigator()->pushNamedAndRemoveUntil(
                        route.name, [](const Route &) { return false; }, *sample);
                    co_await settle();
                    if (!window)
                        co_return;
                    capture(route.name + QStringLiteral("-edit"));
                    // A form with a colour picker: the picker open too.
                    if (QWidget *swatch = visibleNamed(currentPage(), "colorPreview")) {
                        // The swatch is found as a plain widget, so it is clicked by a simulated
                        // mouse press at its centre rather than through a button's click().
                        QTest::mouseClick(swatch, Qt::LeftButton);
                        co_await settle();
                        if (!window)
                            co_return;
                        capture(route.name + QStringLiteral("-picker"));
                        closeOverlays();
                    }
                }
            }
            if (!window)
                co_return;
        }
        // The last route has no following round to clear up after it, so a panel left open there
        // would otherwise show in the next size's first picture.
        closeOverlays();
    }
}

// Opens the first visible combo box that has to do with branches and pictures its list. A page
// without one is passed over silently and is not listed as skipped.
QCoro::Task<> ScreenTour::branchListState(const QString &base) {
    QPointer<QWidget> window = m_window;
    QComboBox *list = nullptr;
    for (QComboBox *combo : visibleChildren<QComboBox>(currentPage())) {
        // Climbs from the combo box through its parents up to the window and accepts the first
        // combo for which one of these names contains "branch" in upper or lower case. A combo
        // without a telling name of its own is thus found through its container, for example one
        // named "branchFilter".
        for (QWidget *up = combo; up && !list; up = up->parentWidget())
            if (up->objectName().contains(QLatin1String("branch"), Qt::CaseInsensitive))
                list = combo;
        if (list)
            break;
    }
    if (!list || list->count() == 0)
        co_return;
    // From here the combo box is held by a QPointer, because the page may be rebuilt while its
    // list is open.
    QPointer<QComboBox> open(list);
    open->showPopup();
    // Under its field, as on a desktop: the offscreen screen is smaller than the window, and Qt
    // keeps a list inside the screen.
    if (QWidget *popup = open->view()->window(); popup != open->window())
        popup->move(open->mapToGlobal(QPoint(0, open->height())));
    co_await settle(300);
    if (!window)
        co_return;
    capture(base + QStringLiteral("-branch-list"));
    // The list is a window of its own, which closeOverlays() is not asked to close here, so it is
    // hidden explicitly and given a moment to go before the next step.
    if (open)
        open->hidePopup();
    co_await settle(100);
}

// Presses the form's submit button and pictures the result. The press is real: a form whose
// content is valid would be sent to the backend. Callers therefore pass a form that is empty or
// spoil it first, as tabValidation(), accountsStates() and createInvoiceStates() do. The base is a
// reference read after the wait, so its string must outlive the task.
QCoro::Task<> ScreenTour::formValidation(const QString &base, QWidget *root) {
    QPointer<QWidget> window = m_window;
    BusyButton *submit = submitButton(root);
    if (!submit) {
        m_skipped.append(base + QStringLiteral(": no submit button found"));
        co_return;
    }
    submit->click();
    co_await settle();
    if (!window)
        co_return;
    capture(base + QStringLiteral("-invalid"));
}

QCoro::Task<> ScreenTour::refusedAmountState(QString base) {
    QPointer<QWidget> window = m_window;
    // visibleNamed() may return nullptr, and qobject_cast passes that through, so a missing field
    // and a field of another class both end the step quietly.
    auto *total = qobject_cast<AppTextField *>(visibleNamed(currentPage(), "invoiceTotal"));
    if (!total)
        co_return;
    // An amount with a third decimal: refused beside it, and no grand total made from it.
    total->setText(QStringLiteral("5000.005"));
    co_await settle();
    if (!window)
        co_return;
    capture(base + QStringLiteral("-refused-amount"));
}

// Shows the messages of a form that lives in a tab and already holds stored values. It empties the
// fields that have a validator, sends the form, and puts the texts back. Read-only fields are left
// alone.
QCoro::Task<> ScreenTour::tabValidation(QString base, QPointer<QWidget> tab) {
    QPointer<QWidget> window = m_window;
    QList<std::pair<QPointer<AppTextField>, QString>> emptied;
    for (AppTextField *field : visibleChildren<AppTextField>(tab)) {
        if (field->hasValidator() && !field->isReadOnly()) {
            emptied.append({field, field->text()});
            field->setText(QString());
        }
    }
    // With nothing emptied there is no reason for the form to be refused, and pressing submit
    // could store its values. The step therefore ends before the press.
    if (emptied.isEmpty())
        co_return;
    QWidget *root = tab;
    co_await formValidation(base, root);
    if (!window)
        co_return;
    // The texts go back in so that later steps find the tab as it was. Sending may have replaced
    // some fields, so each is restored only if it still exists.
    for (const auto &[field, text] : emptied)
        if (field)
            field->setText(text);
}

// Tours a list page: its add form, then the actions of its first row. The actions differ by kind
// of list: a table with row menus goes to tableRowMenuStates(), a list whose rows are only tapped
// gets one panel picture, and other lists have their view, edit, delete and own buttons clicked in
// turn. Between actions the list is brought back with closeOverlays() and backTo().
QCoro::Task<> ScreenTour::listStates(const QString &base) {
    QPointer<QWidget> window = m_window;
    QWidget *page = currentPage();
    if (!page)
        co_return;

    // Add, then the same form sent empty.
    // The page's own add button, else the header's "+".
    const bool added = clickVisible(page,
                                    [](QWidget *button) {
                                        // The cast is sound because clickVisible() passes only
                                        // QAbstractButton objects to the test. The header's "+" is
                                        // tried only when the page has no add button of its own,
                                        // since || stops at the first success.
                                        auto *b = static_cast<QAbstractButton *>(button);
                                        return b->objectName() == QLatin1String("addButton") ||
                                               b->text().trimmed().startsWith(QLatin1String("Add "),
                                                                              Qt::CaseInsensitive);
                                    }) ||
                       clickVisible(page, [](QWidget *button) {
                           return button->objectName() == QLatin1String("headerAdd");
                       });
    if (added) {
        co_await settle();
        if (!window)
            co_return;
        capture(base + QStringLiteral("-add"));
        // The form in a panel over the list, or as a page of its own.
        QWidget *form = topOverlayContent();
        // An open overlay takes precedence. Without one, a current page other than the list means
        // that the form was pushed. If neither holds, form stays null and the validation and
        // discard steps are left out.
        if (!form && currentPage() != page)
            form = currentPage();
        if (form && m_options.states)
            co_await focusStates(form);
        const QString addName = base + QStringLiteral("-add");
        if (form)
            co_await formValidation(addName, form);
        if (!window)
            co_return;
        // Once per size: a panel's form with something typed, and Escape pressed.
        if (!m_discardTaken && form && topOverlayContent() == form) {
            if (QLineEdit *line = visibleChildren<QLineEdit>(form).value(0)) {
                // Marked only once a visible line edit has been found, so a form without one
                // leaves the picture for a later list of the same size.
                m_discardTaken = true;
                line->setFocus();
                QTest::keyClicks(line, QStringLiteral("Swift"));
                QTest::keyClick(line, Qt::Key_Escape);
                co_await settle(300);
                if (!window)
                    co_return;
                capture(base + QStringLiteral("-add-discard-question"));
            }
        }
        // Both ways of leaving are needed: closeOverlays() removes a panel along with the discard
        // question, and backTo() pops a form that was pushed as a page.
        closeOverlays();
        backTo(page);
        co_await settle(200);
        if (!window)
            co_return;
    } else {
        m_skipped.append(base + QStringLiteral(": no add button"));
    }

    // The first row's view, edit and delete buttons, clicked where the row paints them.
    const std::pair<RecordRowDelegate::Part, const char *> actions[] = {
        {RecordRowDelegate::Part::View, "-view"},
        {RecordRowDelegate::Part::Edit, "-edit"},
        {RecordRowDelegate::Part::Delete, "-delete-confirm"}};
    // A table of rows with a menu (custom fields, notes): its entries instead.
    auto *listPage = qobject_cast<RecordListPage *>(page);
    // The table and the row list are alternatives on the same page class, so visibility decides
    // which one is in use. The tour of this list ends here for a table.
    if (listPage && listPage->table() && listPage->table()->isVisible()) {
        co_await tableRowMenuStates(base, listPage->table());
        co_return;
    }
    // Rows whose tap opens their panel (e-mail templates): the first row tapped.
    RecordListView *rows = visibleChildren<RecordListView>(page).value(0);
    // An empty partRect means that the row does not offer that part. A tap counts as the way in
    // only when the first row has neither a view nor an edit button; otherwise the buttons below
    // are used.
    if (rows && rows->model() && rows->model()->rowCount() > 0 && rows->isRowTapEnabled() &&
        rows->partRect(rows->model()->index(0, 0), RecordRowDelegate::Part::View).isEmpty() &&
        rows->partRect(rows->model()->index(0, 0), RecordRowDelegate::Part::Edit).isEmpty()) {
        const QModelIndex first = rows->model()->index(0, 0);
        rows->scrollTo(first);
        co_await settle(100);
        if (!window || !rows)
            co_return;
        // Item views take mouse input on their viewport, and visualRect() is given in its
        // coordinates. The rectangle is read after the scroll and the wait, when the row has its
        // final place.
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rows->visualRect(first).center());
        co_await settle();
        if (!window)
            co_return;
        if (topOverlayContent()) {
            capture(base + QStringLiteral("-row-panel"));
            closeOverlays();
            co_await settle(200);
        }
        co_return;
    }
    for (const auto &[part, suffix] : actions) {
        // Asks for the page again, because the round before may have popped its way back or had
        // the page replaced.
        page = currentPage();
        if (!page)
            co_return;
        if (!co_await clickRowPart(page, part)) {
            // mid(1) drops the hyphen of the suffix, so "-delete-confirm" is reported as
            // "delete-confirm".
            m_skipped.append(base + QStringLiteral(": no first row offering ") +
                             QString::fromLatin1(suffix).mid(1));
            continue;
        }
        co_await settle();
        if (!window)
            co_return;
        capture(base + QString::fromLatin1(suffix));
        // A panel taller than its dialog: its end too (a bill's tax and total rows).
        QPointer<QScrollArea> scroll;
        // Picks the scroll area with the longest way to go. With maxima of 0, 120 and 40 the one
        // with 120 is chosen. An area that fits entirely has a maximum of 0 and is not taken, so a
        // short panel gets no "-end" picture.
        for (QScrollArea *area : visibleChildren<QScrollArea>(topOverlayContent())) {
            if (area->verticalScrollBar()->maximum() >
                (scroll ? scroll->verticalScrollBar()->maximum() : 0))
                scroll = area;
        }
        if (scroll) {
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
            co_await settle(150);
            if (!window)
                co_return;
            capture(base + QString::fromLatin1(suffix) + QStringLiteral("-end"));
            // Scrolls back to the top, so the focus and tab pictures that follow start from the
            // panel's usual position.
            if (scroll)
                scroll->verticalScrollBar()->setValue(0);
        }
        if (QWidget *shown = topOverlayContent(); shown && m_options.states)
            co_await focusStates(shown);
        if (!window)
            co_return;
        // A detail panel's further tabs, each once.
        if (QTabWidget *tabs = visibleChildren<QTabWidget>(topOverlayContent()).value(0)) {
            // Tab 0 was on the picture just taken, so the loop covers only the further ones.
            for (int i = 1; i < tabs->count(); ++i) {
                tabs->setCurrentIndex(i);
                co_await settle(150);
                if (!window || !tabs)
                    co_return;
                capture(base + QString::fromLatin1(suffix) + QLatin1Char('-') + tabs->tabText(i));
            }
        }
        // Closing with no result cancels a delete.
        closeOverlays();
        // For view and edit actions that opened a page instead of a panel. When the list is still
        // the current page this does nothing.
        backTo(page);
        co_await settle(200);
        if (!window)
            co_return;
    }
    // The kind's own icon buttons on the first row (a status page); a button with a text
    // (a conversion) would change the backend's records and is left alone, unless it only
    // shows something ("View Slip").
    RecordListView *view = page ? visibleChildren<RecordListView>(page).value(0) : nullptr;
    auto *delegate = view ? qobject_cast<RecordRowDelegate *>(view->itemDelegate()) : nullptr;
    // The buttons are copied into a local list, so the loop does not depend on the delegate, which
    // may go away during the waits. A list with another delegate gives an empty list and no
    // rounds.
    const QList<RecordRowDelegate::RowButton> own =
        delegate ? delegate->rowButtons() : QList<RecordRowDelegate::RowButton>();
    for (int i = 0; i < own.size(); ++i) {
        // Case matters here: "View Slip" passes, "view slip" would not. An icon button has an
        // empty text and passes as well.
        const bool onlyShows = own.at(i).text.startsWith(QLatin1String("View"));
        if ((!own.at(i).text.isEmpty() && !onlyShows) || !page)
            continue;
        if (!co_await clickRowPart(page, RecordRowDelegate::ownPart(i)))
            continue;
        co_await settle();
        if (!window)
            co_return;
        // The tooltip names the picture, so a button with the tooltip "Change Status" adds
        // "-change-status" to the base.
        capture(base + QLatin1Char('-') +
                own.at(i).tooltip.toLower().replace(QLatin1Char(' '), QLatin1Char('-')));
        closeOverlays();
        backTo(page);
        co_await settle(200);
        if (!window)
            co_return;
    }
}

void ScreenTour::backTo(QWidget *page) {
    // An action that pushed a page of its own (a form, a detail page): back to the list.
    RootLayout *layout = shell();
    // The page is only compared, not read, so the loop below decides purely by address. If the
    // page is no longer on the stack, popping goes on until the navigator has nothing more to pop.
    if (!layout || !page)
        return;
    while (currentPage() && currentPage() != page && layout->innerNavigator()->canPop())
        layout->innerNavigator()->pop();
}

// Opens the first row's menu twice, once for edit and once for delete, because choosing an entry
// closes the menu. A missing button or entry ends the step instead of trying the other entry.
QCoro::Task<> ScreenTour::tableMenuStates(const QString &base) {
    QPointer<QWidget> window = m_window;
    const std::pair<const char *, const char *> entries[] = {{"edit", "-edit"},
                                                             {"delete", "-delete-confirm"}};
    for (const auto &[entry, suffix] : entries) {
        auto *page = qobject_cast<ComplianceScreen *>(currentPage());
        // A narrow window scrolls the table sideways to the row's button first.
        if (page && page->tableView() && page->tableView()->model()->rowCount() > 0)
            page->tableView()->scrollTo(
                page->tableView()->model()->index(0, ComplianceTableModel::ActionColumn));
        // The rectangle is read after the scroll, as scrolling moves the button. A null page and a
        // table without a first-row button both give an empty rectangle.
        const QRect button = page ? page->menuButtonRect(0) : QRect();
        if (button.isEmpty()) {
            m_skipped.append(base + QStringLiteral(": no first row offering ") +
                             QString::fromLatin1(entry));
            co_return;
        }
        QTest::mouseClick(page->tableView()->viewport(), Qt::LeftButton, {}, button.center());

        co_await settle(300);
        if (!window)
            co_return;
        capture(base + QStringLiteral("-menu"));
        const QString value = QString::fromLatin1(entry);
        // Menu entries are recognised by their object name together with their "value" property,
        // which does not depend on the text shown. The search starts at the window, since the menu
        // is opened over the page and not inside it.
        if (!clickVisible(window, [&value](QWidget *b) {
                return b->objectName() == QLatin1String("popupMenuItem") &&
                       b->property("value").toString() == value;
            })) {
            m_skipped.append(base + QStringLiteral(": no menu entry ") + value);
            co_return;
        }
        co_await settle();
        if (!window)
            co_return;
        capture(base + QString::fromLatin1(suffix));
        // Edit and delete are left differently: the edit form is a page and has to be popped, the
        // delete question is an overlay and is closed unanswered. One field is cleared before the
        // edit form is sent, so that the form is refused and not stored.
        if (value == QLatin1String("edit")) {
            // The same form with its first amount emptied, sent.
            if (AppTextField *box = visibleChildren<AppTextField>(currentPage()).value(0))
                box->clear();
            const QString editedName = base + QString::fromLatin1(suffix);
            co_await formValidation(editedName, currentPage());
            if (!window)
                co_return;
            shell()->innerNavigator()->maybePop();
        } else {
            closeOverlays();
        }
        co_await settle(200);
        if (!window)
            co_return;
    }
}

// Clicks a painted button on the first row, which is no widget and so cannot be found by
// clickVisible(). Returns false, without clicking, when there is no list, no row or no such part;
// the callers then skip that picture.
QCoro::Task<bool> ScreenTour::clickRowPart(QWidget *page, RecordRowDelegate::Part part) {
    QPointer<QWidget> window = m_window;
    RecordListView *view = visibleChildren<RecordListView>(page).value(0);
    if (!view || !view->model() || view->model()->rowCount() == 0)
        co_return false;
    // A persistent index follows the row through changes of the model and turns invalid when the
    // row is removed, which is what the test after the wait looks for.
    const QPersistentModelIndex index = view->model()->index(0, 0);
    // Asked before scrolling, so that a row without this part is left where it is and no time is
    // spent waiting.
    if (view->partRect(index, part).isEmpty())
        co_return false;
    // The page scrolls the row into view; the click lands on the part's real pixels.
    view->scrollTo(index);
    co_await settle(100);
    if (!window || !view || !index.isValid())
        co_return false;
    // The rectangle is computed again, since the scroll may have moved the row and the earlier
    // position would miss the button.
    const QRect rect = view->partRect(index, part);
    if (rect.isEmpty())
        co_return false;
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    co_return true;
}

// Pictures the two quick-entry dialogs, each filled in and then refused, and the question before
// an income is deleted. The page is held in a QPointer because it is used across many waits.
QCoro::Task<> ScreenTour::accountsStates(const QString &base) {
    QPointer<QWidget> window = m_window;
    QPointer<AccountsScreen> accounts = qobject_cast<AccountsScreen *>(currentPage());
    // Each quick entry on its own tab: open, then sent emptied.
    const std::pair<int, const char *> quick[] = {{0, "-quick-income"}, {1, "-quick-expense"}};
    // The first number is both the tab to show and the choice of dialog: 0 opens the income entry,
    // 1 the expense entry.
    for (const auto &[tab, suffix] : quick) {
        if (!accounts)
            co_return;
        accounts->tabs()->setCurrentIndex(tab);
        co_await settle(200);
        if (!window || !accounts)
            co_return;
        if (tab == 0)
            accounts->openQuickIncome();
        else
            accounts->openQuickExpense();
        co_await settle();
        if (!window)
            co_return;
        const QString name = base + QString::fromLatin1(suffix);
        capture(name);
        // Emptied first: the dialog comes filled in, and sending that would store an entry.
        if (QWidget *dialog = topOverlayContent()) {
            for (AppTextField *field : visibleChildren<AppTextField>(dialog))
                field->clear();
            co_await formValidation(name, dialog);
        }
        closeOverlays();
        co_await settle(200);
        if (!window)
            co_return;
    }
    // A held income's delete question.
    if (accounts && accounts->rows(0) && accounts->rows(0)->model()->rowCount() > 0) {
        // The loop has left the expense tab showing, so the income tab is chosen again first. The
        // question is closed unanswered, which keeps the entry.
        accounts->tabs()->setCurrentIndex(0);
        accounts->deleteRow(0, 0);
        co_await settle();
        if (!window)
            co_return;
        capture(base + QStringLiteral("-delete-confirm"));
        closeOverlays();
        co_await settle(200);
    }
}

// Opens the invoice dialog for the first job card held, pictures it, and then sends it with a
// discount of 150 to show the refusal.
QCoro::Task<> ScreenTour::createInvoiceStates(QString base) {
    QPointer<QWidget> window = m_window;
    const std::optional<std::any> sample = sampleArgument(QStringLiteral("JobCardModel"));
    // The pointer form of any_cast gives nullptr for a wrong type instead of throwing. The result
    // points into sample, which must therefore stay alive for as long as jobCard is used.
    const auto *jobCard = sample ? std::any_cast<JobCardModel>(&*sample) : nullptr;
    if (!jobCard || !currentPage()) {
        m_skipped.append(base + QStringLiteral(": no job card to invoice"));
        co_return;
    }
    // Not awaited: the dialog stays open while it is pictured, and closing it ends the task.
    CreateInvoiceDialog::open(currentPage(), *jobCard);
    co_await settle();
    if (!window)
        co_return;
    const QString name = base + QStringLiteral("-create-invoice");
    capture(name);
    // A discount it refuses: nothing is sent.
    if (QWidget *dialog = topOverlayContent()) {
        if (auto *discount = qobject_cast<AppTextField *>(visibleNamed(dialog, "discountField")))
            discount->setText(QStringLiteral("150"));
        co_await formValidation(name, dialog);
    }
    closeOverlays();
    co_await settle(200);
}

// Sets the search text of whichever search field the page shows, trying the names in turn and
// stopping at the first. An empty text takes the search back. A page without a search field is
// left unchanged.
void ScreenTour::search(QWidget *page, const QString &text) {
    if (!page)
        return;
    for (const char *name : {"searchField", "templatesSearch"})
        if (auto *field = qobject_cast<AppTextField *>(visibleNamed(page, name))) {
            field->setText(text);
            return;
        }
    // The reports' tabs share one search: the shown tab's field.
    if (auto *field = qobject_cast<QLineEdit *>(visibleNamed(page, "reportSearch")))
        field->setText(text);
}

// Shows a page whose request cannot reach the backend. The address is changed for the whole client
// and not just for this page, so other requests made during the wait fail too. reload is called
// twice, once to fail and once to fetch the data again.
QCoro::Task<> ScreenTour::failedLoadState(QString base, std::function<void()> reload) {
    QPointer<QWidget> window = m_window;
    const QString served = ApiClient::instance().apiBase();
    // Port 9 (discard) is closed on a developer's machine: the request is refused at once.
    ApiClient::instance().setApiBase(QStringLiteral("http://127.0.0.1:9/api/v1"));
    reload();
    co_await settle();
    // The address goes back before the window is tested. With the order reversed, a window closed
    // during the wait would leave the client pointing at the closed port.
    ApiClient::instance().setApiBase(served);
    if (!window)
        co_return;
    capture(base + QStringLiteral("-load-failed"));
    closeOverlays();
    reload();
    co_await settle();
}

// Runs the extra states of the four billing and report routes: status chip and keyboard ring for
// the two lists, the pay dialog for invoices, the preview for templates, and a search for reports.
// A fruitless search and a failed load then follow for all four.
QCoro::Task<> ScreenTour::billingStates(QString base) {
    QPointer<QWidget> window = m_window;
    QPointer<QWidget> page = currentPage();
    if (!page)
        co_return;
    const auto clickNamed = [this](QWidget *root, const QString &name) {
        return clickVisible(root, [&name](QWidget *b) { return b->objectName() == name; });
    };

    if (base == QLatin1String("/invoice-list") || base == QLatin1String("/quotation-list")) {
        // A status chip chosen, then all again.
        const QString chip = base == QLatin1String("/invoice-list")
                                 ? QStringLiteral("invoiceStatusChip")
                                 : QStringLiteral("quotationStatusChip");
        // The chips are numbered by object name: "invoiceStatusChip1" is the first real choice and
        // "invoiceStatusChip0" takes the filter off again, so the steps below see the unfiltered
        // list.
        if (clickNamed(page, chip + QLatin1Char('1'))) {
            co_await settle(300);
            if (!window || !page)
                co_return;
            capture(base + QStringLiteral("-chip"));
            clickNamed(page, chip + QLatin1Char('0'));
        }
        // The first row's first button ringed by the keyboard (the list by Tab, Tab once more).
        if (QPointer<RecordListView> rows = visibleChildren<RecordListView>(page).value(0)) {
            // The Shift press marks the keyboard as in use, as in focusStates(), since the ring
            // does not show for focus gained otherwise.
            QTest::keyClick(window, Qt::Key_Shift);
            rows->setFocus(Qt::TabFocusReason);
            rows->scrollTo(rows->model()->index(0, 0));
            QTest::keyClick(rows, Qt::Key_Tab);
            co_await settle(150);
            if (!window || !rows)
                co_return;
            capture(base + QStringLiteral("-row-key-ring"));
            // Shift+Tab undoes the Tab before, moving the ring back off the row's button.
            QTest::keyClick(rows, Qt::Key_Tab, Qt::ShiftModifier);
        }
    }
    if (base == QLatin1String("/invoice-list")) {
        // The pay dialog of the first payable invoice, then sent without an amount.
        QPointer<RecordListView> rows = visibleChildren<RecordListView>(page).value(0);
        // Looks down the list for a row that offers the first own button, because paid invoices
        // may come first. The break at the end makes sure that one pay dialog at most is gone
        // through.
        for (int row = 0; rows && row < rows->model()->rowCount(); ++row) {
            const QModelIndex index = rows->model()->index(row, 0);
            const QRect pay = rows->partRect(index, RecordRowDelegate::ownPart(0));
            if (pay.isEmpty())
                continue;
            rows->scrollTo(index);
            co_await settle(100);
            if (!window || !rows)
                co_return;
            // The button's place is asked for again after the scroll, since the earlier rectangle
            // was valid only for the old position.
            QTest::mouseClick(rows->viewport(), Qt::LeftButton, {},
                              rows->partRect(index, RecordRowDelegate::ownPart(0)).center());
            co_await settle();
            if (!window)
                co_return;
            capture(base + QStringLiteral("-pay"));
            if (auto *amount =
                    qobject_cast<AppTextField *>(visibleNamed(topOverlayContent(), "payAmount"))) {
                amount->clear();
                clickNamed(topOverlayContent(), QStringLiteral("saveButton"));
                co_await settle();
                if (!window)
                    co_return;
                capture(base + QStringLiteral("-pay-invalid"));
                // Sent with an amount, its answer outwaited: the dialog tells that the outcome
                // is unknown, and the message stays.
                if (auto *again = qobject_cast<AppTextField *>(
                        visibleNamed(topOverlayContent(), "payAmount"))) {
                    // Amount and type are filled in so that the dialog accepts the form and really
                    // sends it. The backend may therefore record a payment of 1 although the
                    // client stops waiting for the answer.
                    again->setText(QStringLiteral("1"));
                    if (auto *type = qobject_cast<AppDropdown *>(
                            visibleNamed(topOverlayContent(), "payType"));
                        type && !type->items().isEmpty())
                        type->setValue(type->items().constFirst().value);
                    // One millisecond is too short for an ordinary answer, so the request runs out
                    // while its outcome is open. The 600 ms wait gives the dialog time to show its
                    // message.
                    ApiClient::instance().setTimeout(std::chrono::milliseconds(1));
                    clickNamed(topOverlayContent(), QStringLiteral("saveButton"));
                    co_await settle(600);
                    // Sets 25 seconds outright and does not restore a remembered value, unlike
                    // failedLoadState() with the address. It comes before the window test, so an
                    // early return cannot leave the client with the 1 ms limit.
                    ApiClient::instance().setTimeout(std::chrono::seconds(25));
                    if (!window)
                        co_return;
                    capture(base + QStringLiteral("-pay-unknown"));
                }
            }
            closeOverlays();
            co_await settle(200);
            break;
        }
    }
    if (base == QLatin1String("/invoice-templates")) {
        if (clickNamed(page, QStringLiteral("templateExpand"))) {
            co_await settle();
            if (!window)
                co_return;
            capture(base + QStringLiteral("-preview"));
            closeOverlays();
            co_await settle(200);
        }
    }
    if (!window || !page)
        co_return;
    if (base == QLatin1String("/reports")) {
        // The first tab searched for a text its rows hold.
        if (auto *tabs = visibleChildren<QTabWidget>(page).value(0)) {
            // Starts from the first tab because the tabs were walked through before, and search()
            // finds the field of whichever tab is visible.
            tabs->setCurrentIndex(0);
            co_await settle(300);
            if (!window || !page)
                co_return;
            search(page, QStringLiteral("paid"));
            co_await settle(300);
            if (!window || !page)
                co_return;
            capture(base + QStringLiteral("-searched"));
        }
    }
    // A search that finds nothing.
    search(page, QStringLiteral("zzqx"));
    co_await settle(300);
    if (!window || !page)
        co_return;
    capture(base + QStringLiteral("-search-empty"));
    search(page, QString());
    co_await settle(200);
    if (!window || !page)
        co_return;

    // A load that failed: the reports' "Go" on the usage tab, the gallery's own refresh, else
    // the header's.
    std::function<void()> reload;
    QPointer<QTabWidget> tabs = visibleChildren<QTabWidget>(page).value(0);
    if (base == QLatin1String("/reports")) {
        // The usage tab has index 2, so at least three tabs are needed before it can be chosen.
        if (!tabs || tabs->count() < 3)
            co_return;
        tabs->setCurrentIndex(2);
        co_await settle(300);
        if (!window || !tabs)
            co_return;
        QPointer<QWidget> tab = tabs->currentWidget();
        // Takes its own copies of the QPointer and of clickNamed, because it is called after this
        // block has ended. The tab is tested on each call, since it may be gone by the second one.
        reload = [tab, clickNamed] {
            if (tab)
                clickNamed(tab, QStringLiteral("goButton"));
        };
    } else {
        // The gallery's own refresh button is preferred when visible. The name is settled now, so
        // both calls of reload press the same button even if the failed load changes the page.
        const QString name = visibleNamed(page, "templatesRefresh")
                                 ? QStringLiteral("templatesRefresh")
                                 : QStringLiteral("headerRefresh");
        reload = [this, name, clickNamed] {
            if (m_window)
                clickNamed(m_window, name);
        };
    }
    co_await failedLoadState(base, std::move(reload));
    if (base == QLatin1String("/reports") && tabs)
        tabs->setCurrentIndex(0);
}

// Pictures the cards and then the calendar as month, week and day, with a detail panel if there is
// an entry and a quick-booking dialog at the end. Any other page type ends it at once.
QCoro::Task<> ScreenTour::dashboardStates() {
    QPointer<QWidget> window = m_window;
    QPointer<DashboardScreen> dashboard = qobject_cast<DashboardScreen *>(currentPage());
    if (!dashboard)
        co_return;
    QPointer<DashboardCalendarWidget> calendar = dashboard->calendar();
    // Waits for a new view to be laid out, scrolls the calendar into sight and takes the picture.
    // False means that something was destroyed meanwhile and the caller must stop. The lambda
    // refers to locals of the outer coroutine, so its task has to be awaited before that coroutine
    // ends, as is done at each call.
    const auto shown = [&](QString name) -> QCoro::Task<bool> {
        co_await settle(200);
        if (!window || !calendar || !dashboard)
            co_return false;
        dashboard->scrollArea()->ensureWidgetVisible(calendar->body(), 0, 40);
        co_await settle(100);
        if (!window || !calendar || !dashboard)
            co_return false;
        capture(name);
        co_return true;
    };
    // The cards under the tiles: their rows are what the page shows of the day's work.
    if (QPointer<QWidget> cards =
            dashboard->findChild<QWidget *>(QStringLiteral("dashboardCards"))) {
        co_await settle(200);
        if (!window || !dashboard || !cards)
            co_return;
        QScrollArea *page = dashboard->scrollArea();
        // mapTo() gives the cards' place within the scrolled content, and 16 pixels are left above
        // them: cards at 600 scroll to 584. The scroll bar limits the value to its own range.
        page->verticalScrollBar()->setValue(cards->mapTo(page->widget(), QPoint()).y() - 16);
        co_await settle(100);
        if (!window || !dashboard)
            co_return;
        capture(QStringLiteral("dashboard-cards"));
    }
    const QString month = QStringLiteral("dashboard-calendar-month");
    if (!co_await shown(month))
        co_return;
    // The day of the first entry held, else today.
    const QList<CalendarAppointment> &entries = calendar->index().entries();
    // The week and day views are opened on a day with an entry where possible, so that they do not
    // come out empty.
    const QDate day = entries.isEmpty() ? QDate::currentDate() : entries.constFirst().day;
    const int hour =
        entries.isEmpty() ? CalendarRules::serviceHour : entries.constFirst().startHour;
    calendar->selectDay(day);
    calendar->setViewType(CalendarViewType::Week);
    const QString week = QStringLiteral("dashboard-calendar-week");
    if (!co_await shown(week))
        co_return;
    calendar->setViewType(CalendarViewType::Day);
    const QString dayView = QStringLiteral("dashboard-calendar-day");
    if (!co_await shown(dayView))
        co_return;
    if (!entries.isEmpty()) {
        calendar->openDetails(0);
        co_await settle();
        if (!window)
            co_return;
        capture(QStringLiteral("dashboard-calendar-detail"));
        closeOverlays();
        co_await settle(200);
        if (!window || !calendar)
            co_return;
    }
    // Books at 8 unless the first entry starts at 8, in which case 9 is used: an entry at 14 gives
    // 8, an entry at 8 gives 9. That keeps the booking off the start of the entry picked above.
    calendar->openQuickBook(day, hour == 8 ? 9 : 8);
    co_await settle();
    if (!window)
        co_return;
    capture(QStringLiteral("dashboard-calendar-quick-book"));
    closeOverlays();
    // The month view and the top position are restored, because the hover, focus and shell
    // pictures that follow are taken of this same page.
    co_await settle(200);
    if (calendar)
        calendar->setViewType(CalendarViewType::Month);
    if (window && dashboard)
        dashboard->scrollArea()->verticalScrollBar()->setValue(0);
}

void ScreenTour::openDrawerGroupOf(const QString &route) {
    RootLayout *layout = shell();
    AppDrawer *drawer = layout ? layout->drawer() : nullptr;
    if (!drawer)
        return;
    for (const DrawerMenu::Entry &entry : layout->tables().drawerEntries) {
        // A group is matched by the routes of its sub-entries. The loop does not stop at a match,
        // so a route listed in several groups opens them all.
        const bool holds = std::any_of(entry.subItems.cbegin(), entry.subItems.cend(),
                                       [&route](const auto &sub) { return sub.route == route; });
        if (!holds)
            continue;
        auto *header =
            drawer->findChild<QAbstractButton *>(QStringLiteral("drawerGroup:") + entry.text);
        // The header is clicked only when it is not already expanded, so an open group is left as
        // it is.
        if (header && !header->property("expanded").toBool())
            header->click();
    }
}

// Walks into the drawer menu with keys alone and pictures the focus there. The page must still be
// current, as focus is taken from it and given back to it.
QCoro::Task<> ScreenTour::drawerKeyStates() {
    QPointer<QWidget> window = m_window;
    RootLayout *layout = shell();
    AppDrawer *drawer = layout ? layout->drawer() : nullptr;
    if (!drawer)
        co_return;
    window->activateWindow();
    // Each key goes to whichever widget has the focus at that moment, since the key before may
    // have moved it. Without a focused widget the key is dropped.
    const auto press = [](Qt::Key key) {
        if (QWidget *focused = QApplication::focusWidget())
            QTest::keyClick(focused, key);
    };
    // From the page, Tab until the keyboard reaches the menu (bounded: a page with many stops).
    if (QWidget *page = currentPage())
        page->setFocus();
    // The limit of 60 stops the loop on a page whose Tab order never leads to the drawer. The test
    // after it tells the two outcomes apart.
    for (int i = 0; i < 60 && !drawer->isAncestorOf(QApplication::focusWidget()); ++i)
        press(Qt::Key_Tab);
    if (!drawer->isAncestorOf(QApplication::focusWidget())) {
        m_skipped.append(QStringLiteral("drawer-keyboard: Tab did not reach the drawer"));
        co_return;
    }
    auto *users = drawer->findChild<QAbstractButton *>(QStringLiteral("drawerGroup:Users"));
    // Moves down to the Users group, again with a limit in case the header is missing or cannot be
    // reached.
    for (int i = 0; i < 20 && QApplication::focusWidget() != users; ++i)
        press(Qt::Key_Down);
    press(Qt::Key_Right);
    press(Qt::Key_Right);
    co_await settle(300);
    if (!window)
        co_return;
    capture(QStringLiteral("drawer-keyboard"));
    // The two Left presses answer the two Right presses made before the picture.
    press(Qt::Key_Left);
    press(Qt::Key_Left);
    if (QWidget *page = currentPage())
        page->setFocus();
    co_await settle(100);
}

// Pictures what belongs to the shell rather than to a page: the user menu, the exit question, a
// setup step and the logout question. The questions are closed without an answer, which the rest
// of the tour depends on, since it needs the program running and the user signed in.
QCoro::Task<> ScreenTour::shellStates() {
    QPointer<QWidget> window = m_window;
    if (clickVisible(window,
                     [](QWidget *b) { return b->objectName() == QLatin1String("userMenu"); })) {
        co_await settle(300);
        if (!window)
            co_return;
        capture(QStringLiteral("user-menu"));
        // Its exit entry asks first; closing the question with no answer keeps the program.
        const bool asked = clickVisible(window, [](QWidget *b) {
            return b->objectName() == QLatin1String("popupMenuItem") &&
                   b->property("value").toString() == QLatin1String("exit");
        });
        if (asked) {
            co_await settle(300);
            if (!window)
                co_return;
            capture(QStringLiteral("exit-dialog"));
        }
        closeOverlays();
        co_await settle(200);
    }
    if (!window)
        co_return;
    // Takes the first setup step shown on the page. When none is visible the picture is left out
    // without a note.
    if (SetupStepNode *step = visibleChildren<SetupStepNode>(currentPage()).value(0)) {
        step->click();
        co_await settle();
        if (!window)
            co_return;
        capture(QStringLiteral("setup-step-") + step->step().stepKey);
        closeOverlays();
        co_await settle(200);
        if (!window)
            co_return;
    }
    // This comes last. Closing the dialog leaves the session in place for the routes still to be
    // visited.
    if (clickVisible(window,
                     [](QWidget *b) { return b->objectName() == QLatin1String("drawerLogout"); })) {
        co_await settle(300);
        if (!window)
            co_return;
        capture(QStringLiteral("logout-dialog"));
        closeOverlays();
        co_await settle(200);
    }
}

// A null target means the resting place, the middle of the window, where run() also puts the
// pointer at the start.
void ScreenTour::movePointer(QWidget *target) {
    if (!m_window)
        return;
    // Through the window system, so the widgets see the pointer enter and leave as they would on
    // a desktop (hover looks, the window controls' bar).
    if (target)
        QTest::mouseMove(target, target->rect().center());
    else
        QTest::mouseMove(m_window, m_window->rect().center());
}

// Pictures the header controls under the pointer, each once per size, and then the bar that
// appears at the window's top edge.
QCoro::Task<> ScreenTour::hoverStates() {
    QPointer<QWidget> window = m_window;
    static const char *const controls[] = {"headerMenu",    "headerBack", "headerTitle",
                                           "headerRefresh", "headerAdd",  "userMenu"};
    bool moved = false;
    for (const char *name : controls) {
        const QString control = QString::fromLatin1(name);
        if (m_hoveredTaken.contains(control))
            continue;
        // A control that is not visible here is not marked as taken, so a later page that shows it
        // can still supply the picture.
        QPointer<QWidget> target = visibleNamed(window, name);
        if (!target)
            continue;
        movePointer(target);
        moved = true;
        // Long enough for the window controls' bar to slide in, were it to answer here.
        co_await settle(600);
        if (!window)
            co_return;
        m_hoveredTaken.append(control);
        capture(QStringLiteral("hover-") + fileStem(control));
    }
    // The pointer is put back only if it was moved, so a page with nothing new to show costs no
    // extra wait.
    if (moved) {
        movePointer(nullptr);
        co_await settle(400);
        if (!window)
            co_return;
    }
    // The pointer on the window's top edge brings the window controls' bar over the header.
    if (moved && !m_edgeTaken) {
        // Needs a control to have been hovered in this call, which puts the picture on the first
        // page that shows one.
        m_edgeTaken = true;
        // One pixel below the top edge and halfway across, in the window's own coordinates.
        QTest::mouseMove(window, QPoint(window->width() / 2, 1));
        co_await settle(600);
        if (!window)
            co_return;
        capture(QStringLiteral("hover-top-edge"));
        movePointer(nullptr);
        co_await settle(400);
    }
}

// Pictures one focused widget of each kind found under root. m_focusTaken is shared by the calls
// for the dashboard, the add forms and the panels, so together they fill the list and no kind is
// repeated within a size.
QCoro::Task<> ScreenTour::focusStates(QWidget *root) {
    QPointer<QWidget> window = m_window;
    QPointer<QWidget> within = root;
    // The kind pictured and how to find the first of it.
    using Finder = std::function<QWidget *(QWidget *)>;
    // The lambda keeps the bare pointer, so the name must be a string that outlives the finder;
    // the literals in the table below do.
    const auto named = [](const char *name) {
        return Finder([name](QWidget *in) { return visibleNamed(in, name); });
    };
    // The argument is a null pointer that serves only to carry the widget type and is not read.
    // Widgets that are disabled or refuse focus are passed over, because no ring could appear on
    // them.
    const auto firstOf = [](auto *typed) {
        using T = std::remove_pointer_t<decltype(typed)>;
        return Finder([](QWidget *in) -> QWidget * {
            for (T *widget : in->findChildren<T *>())
                if (widget->isVisible() && widget->isEnabled() &&
                    widget->focusPolicy() != Qt::NoFocus)
                    return widget;
            return nullptr;
        });
    };
    // The first text names the picture and is the key in m_focusTaken, as in "focus-header-add".
    // The finder beside it is run on root when its turn comes, not when the table is built.
    const std::pair<const char *, Finder> kinds[] = {
        {"header-refresh", named("headerRefresh")},
        {"header-add", named("headerAdd")},
        {"user-menu", named("userMenu")},
        {"field", firstOf(static_cast<QLineEdit *>(nullptr))},
        {"dropdown", firstOf(static_cast<QComboBox *>(nullptr))},
        {"check-box", firstOf(static_cast<QCheckBox *>(nullptr))},
        {"radio-button", firstOf(static_cast<QRadioButton *>(nullptr))},
        {"dark-button", named("saveButton")},
        {"light-button", named("cancelButton")},
        {"coloured-button", named("dialogConfirm")},
        {"panel-close", named("panelClose")},
    };
    for (const auto &[kind, find] : kinds) {
        const QString name = QString::fromLatin1(kind);
        if (!within || !window)
            co_return;
        if (m_focusTaken.contains(name))
            continue;
        QPointer<QWidget> target = find(within);
        if (!target)
            continue;
        // A key first: the ring shows for the keyboard's focus, not for a click's.
        QTest::keyClick(window, Qt::Key_Shift);
        target->setFocus(Qt::TabFocusReason);
        // Into view, as Tab would have scrolled it.
        for (QWidget *up = target->parentWidget(); up; up = up->parentWidget())
            if (auto *area = qobject_cast<QScrollArea *>(up)) {
                // Only the nearest scroll area around the target is scrolled, with a margin of 40
                // pixels so that the ring around the widget is not cut off.
                area->ensureWidgetVisible(target, 40, 40);
                break;
            }
        co_await settle(150);
        if (!window)
            co_return;
        m_focusTaken.append(name);
        capture(QStringLiteral("focus-") + name);
    }
    // Clears the focus and the ring, so that the pictures taken next show the page as a pointer
    // user sees it.
    endKeyboardUse();
}

// Puts the window back into the look of pointer use after keys have been sent. Focus is cleared
// first, then the ring is told of a press.
void ScreenTour::endKeyboardUse() {
    if (!m_window)
        return;
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
    // The ring hides on any press of the pointer; this one lands on the ring itself, which lets
    // every real click through and so answers nothing.
    if (FocusRing *ring = FocusRing::of(m_window)) {
        const QPointF at(0, 0);
        // The event is made by hand and sent straight to the ring, so no widget below receives a
        // click and the real pointer stays where it is.
        QMouseEvent press(QEvent::MouseButtonPress, at, ring->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(ring, &press);
    }
}

// The counterpart of tableMenuStates() for a plain item view. The menu is opened anew for each
// entry, and both entries are left through closeOverlays(), so no form is sent here.
QCoro::Task<> ScreenTour::tableRowMenuStates(const QString &base, QAbstractItemView *table) {
    QPointer<QWidget> window = m_window;
    QPointer<QAbstractItemView> view = table;
    const std::pair<const char *, const char *> entries[] = {{"edit", "-edit"},
                                                             {"delete", "-delete-confirm"}};
    for (const auto &[entry, suffix] : entries) {
        if (!view || !view->model() || view->model()->rowCount() == 0) {
            m_skipped.append(base + QStringLiteral(": no first row offering a menu"));
            co_return;
        }
        // The menu sits in the row's last column.
        const QModelIndex cell = view->model()->index(0, view->model()->columnCount() - 1);
        view->scrollTo(cell);
        co_await settle(100);
        if (!window || !view)
            co_return;
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
        co_await settle(300);
        if (!window)
            co_return;
        // The open menu looks the same in both rounds, so it is pictured in the first one only.
        if (QString::fromLatin1(entry) == QLatin1String("edit"))
            capture(base + QStringLiteral("-menu"));
        const QString value = QString::fromLatin1(entry);
        if (!clickVisible(window, [&value](QWidget *b) {
                return b->objectName() == QLatin1String("popupMenuItem") &&
                       b->property("value").toString() == value;
            })) {
            m_skipped.append(base + QStringLiteral(": no menu entry ") + value);
            // The menu is still open at this point, as no entry was clicked, and would otherwise
            // lie over the next picture.
            closeOverlays();
            co_return;
        }
        co_await settle();
        if (!window)
            co_return;
        capture(base + QString::fromLatin1(suffix));
        closeOverlays();
        co_await settle(200);
        if (!window)
            co_return;
    }
}

// Runs after formValidation() on the same page, so the messages of the empty form may still be
// showing. It pictures the damage diagram and then the second step. Without the diagram it ends
// before the second step is tried.
QCoro::Task<> ScreenTour::serviceFormStates(const QString &base) {
    QPointer<QWidget> window = m_window;
    QPointer<QWidget> block = visibleNamed(currentPage(), "damageDiagramBlock");
    if (!block) {
        m_skipped.append(base + QStringLiteral(": no damage diagram"));
        co_return;
    }
    // Below the fold: scrolled to, as a user would, with one mark set on the outline.
    for (QWidget *up = block->parentWidget(); up; up = up->parentWidget()) {
        // Scrolls the nearest enclosing scroll area and stops there, leaving 24 pixels above or
        // below the block.
        if (auto *scroll = qobject_cast<QScrollArea *>(up)) {
            scroll->ensureWidgetVisible(block, 0, 24);
            break;
        }
    }
    if (QWidget *outline = visibleNamed(block, "damageDiagram"))
        QTest::mouseClick(outline, Qt::LeftButton, {}, outline->rect().center());
    co_await settle(300);
    if (!window)
        co_return;
    capture(base + QStringLiteral("-damage-diagram"));
    // The step is found by object name and must be an enabled button, since clickVisible() passes
    // over others.
    if (!clickVisible(currentPage(), [](QWidget *b) {
            return b->objectName() == QLatin1String("serviceStep2Tab");
        })) {
        m_skipped.append(base + QStringLiteral(": no second step"));
        co_return;
    }
    co_await settle();
    if (!window)
        co_return;
    capture(base + QStringLiteral("-step-2"));
}
