/*
 * Turns job cards into the table's cell texts and decides which steps each row's menu offers. The
 * column list gives each heading a function that reads one card, and the static helpers hold the
 * wording and the rules those functions and the menu share. Menu entries travel as fixed values,
 * which menuText turns into labels, so the two must be kept in step.
 */
#include "screens/jobcards/jobcard_table_model.h"

namespace {

using JobCardColumns = RecordTableModel<JobCardModel>;

// The entries must stand in the order of the Column enum, because the table and its delegate
// address columns by those numbers. The service date is cut to 10 characters: "2026-03-05
// 14:30:00" shows as "2026-03-05".
QList<JobCardColumns::Column> jobCardColumns() {
    return {
        {QStringLiteral("Job Card No."), [](const JobCardModel &r) { return QVariant(r.jobNo); }},
        {QStringLiteral("Service Type"),
         [](const JobCardModel &r) { return QVariant(JobCardTableModel::serviceTypeText(r)); }},
        {QStringLiteral("Customer Name"),
         [](const JobCardModel &r) { return QVariant(r.customerName); }},
        {QStringLiteral("Assign To"),
         [](const JobCardModel &r) { return QVariant(JobCardTableModel::assigneeText(r)); }},
        {QStringLiteral("Service Date"),
         [](const JobCardModel &r) { return QVariant(r.inDate.left(10)); }},
        {QStringLiteral("Upcoming Service Date"),
         [](const JobCardModel &r) {
             return QVariant(r.upcomingServiceDate.value_or(QStringLiteral("Not Added")));
         }},
        {QStringLiteral("Status"), [](const JobCardModel &r) { return QVariant(r.status); }},
        {QStringLiteral("Action"), [](const JobCardModel &) { return QVariant(); },
         Qt::AlignCenter},
    };
}

// Case is ignored but spaces are not: "completed" matches "Completed", while "Completed " does
// not.
bool jobCardStatusIs(const JobCardModel &jobCard, const char *status) {
    return jobCard.status.compare(QLatin1String(status), Qt::CaseInsensitive) == 0;
}

} // namespace

JobCardTableModel::JobCardTableModel(QObject *parent)
    : RecordTableModel<JobCardModel>(jobCardColumns(), parent) {}

QString JobCardTableModel::serviceTypeText(const JobCardModel &jobCard) {
    const QString type = jobCard.serviceType.value_or(QString()).trimmed();
    if (type.compare(QLatin1String("free"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Free");
    if (type.compare(QLatin1String("repeat"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Repeat");
    if (type.isEmpty() || type.compare(QLatin1String("paid"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Paid");
    // A type outside the three known ones is shown as recorded, without its outer spaces.
    return type;
}

QString JobCardTableModel::assigneeText(const JobCardModel &jobCard) {
    // A record that names no one shows so, not the stand-in name.
    if (!jobCard.assigneeNamed && jobCard.assignedTo == QLatin1String("Senior Technician"))
        return QStringLiteral("Not assigned");
    return jobCard.assignedTo;
}

bool JobCardTableModel::isInvoiced(const JobCardModel &jobCard) {
    return jobCard.hasInvoice || jobCard.invoice.has_value();
}

// An open card without an invoice offers create_invoice, edit and process. A completed one without
// an invoice offers create_invoice and completed; once invoiced, and with no gate pass yet, it
// offers completed and gate_pass.
QStringList JobCardTableModel::menuFor(const JobCardModel &jobCard) {
    const bool completed = jobCardStatusIs(jobCard, "Completed");
    const bool finished = completed || jobCardStatusIs(jobCard, "Gate Pass Issued");
    QStringList values;
    if (!isInvoiced(jobCard))
        values << QStringLiteral("create_invoice");
    if (!finished)
        values << QStringLiteral("edit") << QStringLiteral("process");
    else
        values << QStringLiteral("completed");
    // Tests completed and not finished, so a card whose status says the pass was issued is not
    // offered another.
    if (completed && isInvoiced(jobCard) && !jobCard.gatePass)
        values << QStringLiteral("gate_pass");
    return values;
}

QString JobCardTableModel::menuText(const QString &value) {
    if (value == QLatin1String("create_invoice"))
        return QStringLiteral("Create Invoice");
    if (value == QLatin1String("edit"))
        return QStringLiteral("Edit");
    if (value == QLatin1String("process"))
        return QStringLiteral("Process Job");
    if (value == QLatin1String("completed"))
        return QStringLiteral("Job Completed");
    if (value == QLatin1String("gate_pass"))
        return QStringLiteral("Gate Pass");
    // An unknown value comes back as its own label, so an entry added to menuFor alone would show
    // its raw value.
    return value;
}
