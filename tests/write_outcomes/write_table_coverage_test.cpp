// The write table holds every write the program makes: each holder's call of a store's write
// (`add`, `update`, `patch`, `addThrough`, `patchCreate`, `patchFlag`), of its own unknown-outcome
// path (`run`) and of a setting's unknown outcome (`told`), found in the holders' sources, is named
// here with the table's rows that send it; a write added to a holder without its rows fails.

#include "support/test_registry.h"
#include "write_outcomes/write_table.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

// Where each write is made ("InventoryProvider::addProduct add") and the rows that send it, as
// "METHOD path" patterns; none for a write that deletes, which sent again deletes nothing twice.
struct Sends {
    // The text must equal what writesInSources builds, down to the single space between the
    // function and the call. A function that makes two kinds of write, such as
    // CustomFieldProvider::save, has an entry for each.
    const char *where;
    // Each pattern has to match a row's method and path as a whole, with \\d+ standing for the id.
    // An empty list yields no test row, so such a write is checked by name only.
    QStringList rows;
};

// The list is built once and handed out by reference, since both tests walk through it.
const QList<Sends> &everyWrite() {
    static const QList<Sends> writes{
        {"AccountProvider::addTaxRate add", {"POST /tax-rates"}},
        {"AccountProvider::updateTaxRate update", {"PUT /tax-rates/\\d+"}},
        {"AccountProvider::addPaymentMethod add", {"POST /payment-methods"}},
        {"AccountProvider::updatePaymentMethod update", {"PUT /payment-methods/\\d+"}},
        {"AccountProvider::addIncome add", {"POST /income"}},
        {"AccountProvider::addExpense add", {"POST /expense"}},
        {"AccountProvider::updateIncome update", {"PUT /income/\\d+"}},
        {"AccountProvider::updateExpense update", {"PUT /expense/\\d+"}},
        {"BranchProvider::addBranch add", {"POST /branch"}},
        {"BranchProvider::updateBranch update", {"PUT /branch/\\d+"}},
        {"ComplianceProvider::addCompliance add", {"POST /rto"}},
        {"ComplianceProvider::updateCompliance update", {"PUT /rto/\\d+"}},
        {"CustomFieldProvider::save add", {"POST /custom-fields"}},
        {"CustomFieldProvider::save update", {"PUT /custom-fields/\\d+"}},
        {"EmailTemplateProvider::updateTemplate update", {"PUT /mail_template/\\d+"}},
        {"GeneralSettingProvider::saveSettings told", {"POST /setting/general_setting/store"}},
        {"GeneralSettingProvider::save told",
         {"POST /setting/timezone/store", "POST /setting/accessrights/access_store/\\d+",
          "POST /setting/customerOnboarding/store", "POST /branch_setting/store"}},
        {"GeneralSettingProvider::sent told",
         {"POST /setting/timezone/store", "POST /setting/accessrights/access_store/\\d+",
          "POST /setting/customerOnboarding/store", "POST /branch_setting/store"}},
        {"GeneralSettingProvider::saveEntry run",
         {"POST /setting/holiday/store", "POST /setting/hours/store"}},
        {"InventoryProvider::addProduct add", {"POST /inventory/products"}},
        {"InventoryProvider::updateProduct update", {"POST /inventory/products/\\d+"}},
        {"InventoryProvider::addSupplier add", {"POST /inventory/suppliers"}},
        {"InventoryProvider::updateSupplier update", {"POST /inventory/suppliers/\\d+"}},
        {"InventoryProvider::addPurchase add", {"POST /inventory/purchases"}},
        {"InventoryProvider::updatePurchase update", {"POST /inventory/purchases/\\d+"}},
        {"InventoryProvider::payForPurchase patchCreate", {"POST /purchases/\\d+/pay"}},
        {"InventoryProvider::updateStock patch", {"POST /inventory/stock/manage"}},
        {"InventoryProvider::addCatalogueEntry patchCreate",
         {"POST /vehicles/colors", "POST /units", "POST /manufacturers"}},
        {"InventoryProvider::deleteColor patchFlag", {}},
        {"InventoryProvider::deleteUnit patchFlag", {}},
        {"InventoryProvider::deleteManufacturer patchFlag", {}},
        {"InvoiceProvider::addInvoice add", {"POST /invoices"}},
        {"InvoiceProvider::addJobCardInvoice addThrough", {"POST /jobcards/\\d+/create-invoice"}},
        {"InvoiceProvider::updateInvoice update", {"PUT /invoices/\\d+"}},
        {"InvoiceProvider::updateSelectedTemplate told", {"POST /invoices/templates/update"}},
        {"InvoiceProvider::recordPayment run", {"POST /invoices/\\d+/pay"}},
        {"JobCardProvider::issueGatePass addThrough", {"POST /gatepass/store"}},
        {"JobCardProvider::processJobCard patch", {"POST /jobcards/\\d+/process"}},
        {"NoteProvider::addNote add", {"POST /notes"}},
        {"ObservationProvider::addObservation addThrough", {"POST /observation"}},
        {"ObservationProvider::reloadedWrite patch", {"PUT /observation/\\d+"}},
        {"ObservationProvider::deletePoint patch", {}},
        {"ProfileProvider::updateProfile told", {"POST /setting/profile/update"}},
        {"QuotationProvider::addQuotation add", {"POST /quotations"}},
        {"QuotationProvider::updateQuotation update", {"PUT /quotations/\\d+"}},
        {"QuotationProvider::createJobCardFromQuotation run", {"POST /services/add-jobcard"}},
        {"QuotationProvider::updateStatus patch", {"POST /quotations/\\d+/status-save"}},
        {"SetupWizardProvider::submitStep told", {"POST /setup-wizard"}},
        {"SetupWizardProvider::addSampleData run", {"POST /setup-wizard/sample-data"}},
        {"SalesProvider::addVehicleSale add", {"POST /vehicle-sales"}},
        {"SalesProvider::updateVehicleSale update", {"PUT /vehicle-sales/\\d+"}},
        {"SalesProvider::addPartSale add", {"POST /sales-part"}},
        {"SalesProvider::updatePartSale update", {"PUT /sales-part/\\d+"}},
        {"ServiceProvider::addService add", {"POST /services"}},
        {"ServiceProvider::openJobCard run", {"POST /services/add-jobcard"}},
        {"ServiceProvider::updateService update", {"PUT /services/\\d+"}},
        {"SettingsProvider::saveGeneralSettings told", {"POST /setting/general_setting"}},
        {"UserProvider::addCustomer add", {"POST /users/customers"}},
        {"UserProvider::addEmployee add", {"POST /users/employees"}},
        {"UserProvider::addSupportStaff add", {"POST /users/support-staff"}},
        {"UserProvider::addAccountant add", {"POST /users/accountants"}},
        {"UserProvider::addBranchAdmin add", {"POST /users/branch-admins"}},
        {"UserProvider::updateCustomer update", {"PUT /users/customers/\\d+"}},
        {"UserProvider::updateEmployee update", {"POST /users/employees/\\d+"}},
        {"UserProvider::updateSupportStaff update", {"POST /users/support-staff/\\d+"}},
        {"UserProvider::updateAccountant update", {"POST /users/accountants/\\d+"}},
        {"UserProvider::updateBranchAdmin update", {"POST /users/branch-admins/\\d+"}},
        {"VehicleProvider::addVehicle add", {"POST /vehicles"}},
        {"VehicleProvider::updateVehicle update", {"PUT /vehicles/\\d+"}},
        {"VehicleProvider::addType add", {"POST /vehicles/types"}},
        {"VehicleProvider::updateType update", {"PUT /vehicles/types/\\d+"}},
        {"VehicleProvider::addBrand add", {"POST /vehicles/brands"}},
        {"VehicleProvider::updateBrand update", {"PUT /vehicles/brands/\\d+"}},
        {"VehicleProvider::addModel add", {"POST /vehicles/models"}},
        {"VehicleProvider::updateModel update", {"PUT /vehicles/models/\\d+"}},
        {"VehicleProvider::addColor add", {"POST /vehicles/colors"}},
        {"VehicleProvider::updateColor update", {"PUT /vehicles/colors/\\d+"}},
        {"VehicleProvider::addFuelType add", {"POST /vehicles/fuel-types"}},
    };
    return writes;
}

// Every write call in the holders' sources, as "Class::function call", in the order found.
QStringList writesInSources() {
    // A definition starts at the line's start, its name after its type (on the line before, or
    // before a space on this one).
    static const QRegularExpression definition(
        QStringLiteral(R"(^(?=[A-Za-z])(?:[^(]*\s)?(\w+::\w+)\()"));
    // The first group catches a call made with a dot on a member whose name starts with m_, the
    // second a call of UnsettledWrites::told. The member, the dot, the name and the opening
    // bracket must stand on one line, because the sources are searched line by line; a write laid
    // out otherwise is not found.
    static const QRegularExpression storeWrite(QStringLiteral(
        R"(\bm_\w+\.(add|update|patch|addThrough|patchCreate|patchFlag|run)\(|\bUnsettledWrites::(told)\()"));
    QStringList found;
    // The macro comes from the build and must be a string literal, as QStringLiteral takes nothing
    // else. Only .cpp files directly in this folder are read, not those in folders below it.
    const QDir folder(QStringLiteral(KESTROVE_PROVIDERS_DIR));
    for (const QString &name : folder.entryList({QStringLiteral("*.cpp")}, QDir::Files)) {
        QFile file(folder.filePath(name));
        // A file that cannot be opened adds nothing here. The test still notices, since the
        // entries for its writes then have no counterpart in the sources and are reported as gone.
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        // The name starts empty for each file, so a call is never credited to the last function of
        // the file before. A write ahead of the first definition gets a use with no function name,
        // which no entry matches.
        QString where;
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        for (const QString &line : lines) {
            // The definition is looked for before the calls, so a function written on one line
            // owns the writes on that line. For "Task<> A::save(" the captured name is "A::save";
            // an indented line never matches, so a qualified call inside a body leaves the current
            // name as it was.
            const QRegularExpressionMatch defined = definition.match(line);
            if (defined.hasMatch())
                where = defined.captured(1);
            // One line can hold several writes, for instance the two branches of a conditional,
            // and each of them counts.
            QRegularExpressionMatchIterator calls = storeWrite.globalMatch(line);
            while (calls.hasNext()) {
                const QRegularExpressionMatch call = calls.next();
                // Just one of the two groups takes part in a match and the other comes back empty,
                // so the one with text is the kind.
                const QString kind =
                    call.captured(1).isEmpty() ? call.captured(2) : call.captured(1);
                const QString use = where + QLatin1Char(' ') + kind;
                // Repeated calls of one kind in the same function make a single use. A second add
                // in a function that already has one therefore needs no new entry and is not
                // reported.
                if (!found.contains(use))
                    found << use;
            }
        }
    }
    return found;
}

} // namespace

// The two tests form a chain: the first compares the names in everyWrite with the sources in both
// directions, the second compares its patterns with the rows of the table. Together they lead from
// a call in a holder to a row that sends it. Neither sends a write itself.
class WriteTableCoverageTest : public QObject {
    Q_OBJECT
private slots:
    // Each write the holders make is named above; a new one needs its rows.
    void everyWriteOfTheHoldersIsNamed() {
        const QStringList found = writesInSources();
        // If the folder were wrong or the patterns stopped matching, found would be nearly empty
        // and the search for unnamed writes would pass with nothing to look at. This lower bound
        // stops the test first and prints what was found.
        QVERIFY2(found.size() > 50, qPrintable(found.join(QStringLiteral(", "))));
        QStringList named;
        for (const Sends &sends : everyWrite())
            named << QString::fromLatin1(sends.where);
        QStringList unnamed;
        for (const QString &use : found) {
            if (!named.contains(use))
                unnamed << use;
        }
        // QVERIFY2 leaves the function when it fails, so the outdated entries below are reported
        // only once no write is unnamed.
        QVERIFY2(unnamed.isEmpty(), qPrintable(QStringLiteral("writes without rows: ") +
                                               unnamed.join(QStringLiteral(", "))));
        // The other direction: an entry whose function was renamed or no longer makes that call
        // would otherwise stay in the list unnoticed.
        QStringList gone;
        for (const QString &name : named) {
            if (!found.contains(name))
                gone << name;
        }
        QVERIFY2(gone.isEmpty(), qPrintable(QStringLiteral("named writes no holder makes: ") +
                                            gone.join(QStringLiteral(", "))));
    }

    // Each named write has a row of the table that sends it.
    void everyNamedWriteHasItsRows_data() {
        QTest::addColumn<QString>("row");
        for (const Sends &sends : everyWrite()) {
            // Each pattern is a test row of its own, so one missing row does not hide the next.
            // The label joins both parts, as in "ServiceProvider::updateService update: PUT
            // /services/\\d+", and shows which holder is affected.
            for (const QString &row : sends.rows)
                QTest::addRow("%s: %s", sends.where, qPrintable(row)) << row;
        }
    }
    void everyNamedWriteHasItsRows() {
        QFETCH(QString, row);
        // filter accepts a match anywhere in a string, so the pattern is anchored. Without that,
        // "POST /invoices" would be satisfied by a row for "POST /invoices/12/pay" even if no row
        // created an invoice.
        const QRegularExpression pattern(QRegularExpression::anchoredPattern(row));
        QStringList rows;
        // Only the method and path are read and start is not called, so building the table here
        // sends nothing. The groups have put themselves in at start-up, which means that a file of
        // rows counts only if it is linked into this program.
        for (const WriteTable::Write &write : WriteTable::all())
            rows << QString::fromLatin1(write.method) + QLatin1Char(' ') + write.path;
        // One matching row is enough, and there may be more: "POST /gatepass/store" is sent by
        // both gate pass rows of the workshop. On failure the message lists every row, so that a
        // mistyped path can be spotted.
        QVERIFY2(!rows.filter(pattern).isEmpty(),
                 qPrintable(QStringLiteral("no row sends it; the rows: ") +
                            rows.join(QStringLiteral(", "))));
    }
};

KESTROVE_TEST(WriteTableCoverageTest)
#include "write_table_coverage_test.moc"
