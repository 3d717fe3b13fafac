// The job-card table says what the record holds: the service type in the words the other lists
// use, "Not assigned" for a job card that names no mechanic (a quotation's), and a number column
// wide enough for the longest number shown.

#include "core/app_theme.h"
#include "records/lists/record_list_parts.h"
#include "screens/jobcards/jobcard_table.h"
#include "screens/jobcards/jobcard_table_model.h"
#include "support/test_json.h"
#include "support/test_registry.h"

#include <QFontMetrics>
#include <QTest>

// Text is read through the model as a view would read it, and the column width is measured on a
// real table widget, so both tests need a GUI application running.
class JobCardRowsTest : public QObject {
    Q_OBJECT
private slots:
    // Records are kept as JSON text and parsed in the test, so each row shows the payload as it
    // would arrive.
    void aRowSaysWhatTheRecordHolds_data() {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("assignee");
        QTest::newRow("paid, named") << R"({"id": 1, "service_type": "paid",
                                            "assignee_name": "Vikram Patil"})"
                                     << "Paid"
                                     << "Vikram Patil";
        // The name is taken from the nested object when there is no assignee_name.
        QTest::newRow("free, from the assignee object")
            << R"({"id": 2, "service_type": "free", "assignee": {"id": 5, "name": "Sneha"}})"
            << "Free"
            << "Sneha";
        QTest::newRow("repeat in capitals") << R"({"id": 3, "service_type": "REPEAT"})"
                                            << "Repeat"
                                            << "Not assigned";
        // A missing type shows as "Paid", while a missing mechanic is stated openly.
        QTest::newRow("a quotation's, no type and no one")
            << R"({"id": 4, "job_no": "QJOB-2026-0001"})"
            << "Paid"
            << "Not assigned";
        // A name really held by the record must be shown, even when it reads like a placeholder.
        QTest::newRow("a mechanic of the stand-in's name")
            << R"({"id": 5, "assignee_name": "Senior Technician"})"
            << "Paid"
            << "Senior Technician";
    }
    void aRowSaysWhatTheRecordHolds() {
        QFETCH(QString, record);
        QFETCH(QString, type);
        QFETCH(QString, assignee);
        const QList<JobCardModel> rows{JobCardModel::fromJson(json(record.toStdString().c_str()))};
        JobCardTableModel model;
        model.follow(rows);
        QCOMPARE(model.index(0, JobCardTableModel::ServiceTypeColumn).data().toString(), type);
        QCOMPARE(model.index(0, JobCardTableModel::AssigneeColumn).data().toString(), assignee);
    }

    void theNumberColumnHoldsTheLongestNumber() {
        const QList<JobCardModel> rows{
            JobCardModel::fromJson(json(R"({"id": 1, "job_no": "JC-7"})"))};
        JobCardTableModel model;
        model.follow(rows);
        JobCardTable table(&model);
        // A short number such as JC-7 leaves the column at its base width.
        QCOMPARE(table.columnWidth(JobCardTableModel::JobNoColumn),
                 JobCardTable::numberColumnWidth);
        // A quotation's job card joins the list.
        const QList<JobCardModel> more{
            JobCardModel::fromJson(json(R"({"id": 2, "job_no": "QJOB-2026-0001"})")),
            rows.constFirst()};
        // The longer number arrives after the table exists, so the column must widen on a change
        // of rows, not just at construction.
        model.follow(more);
        // Measured in the bold row font, since heavier text generally takes more room than
        // regular.
        QFont bold = RecordListParts::rowFont(AppTheme::listTextPx, true);
        bold.setWeight(QFont::DemiBold);
        // The text width plus 24 pixels is the least the column may have.
        const int needed =
            QFontMetrics(bold).horizontalAdvance(QStringLiteral("QJOB-2026-0001")) + 2 * 12;
        // The check is retried while events are processed, so a width set shortly after the change
        // still passes.
        QTRY_VERIFY2(table.columnWidth(JobCardTableModel::JobNoColumn) >= needed,
                     qPrintable(QString::number(table.columnWidth(0)) + QStringLiteral(" < ") +
                                QString::number(needed)));
    }
};

KESTROVE_TEST(JobCardRowsTest)
#include "jobcard_rows_test.moc"
