#include "screens/compliance/mot_detail_screen.h"

#include "core/app_theme.h"
#include "core/utils/json_reader.h"

const QString MotDetailScreen::testingStation =
    QStringLiteral("Brindlecott Central Workshop (Auth Bay #1)");

namespace {

using Doc = DocumentDescription;

void takeText(const Json &map, const char *key, QString &field) {
    const Json *value = JsonReader::find(map, {key});
    if (value && value->is_string())
        field = JsonReader::fromUtf8(value->get<std::string>());
}

} // namespace

MotDetailScreen::Values MotDetailScreen::Values::fromArgument(const std::optional<Json> &argument) {
    Values values;
    if (!argument || !argument->is_object())
        return values;
    takeText(*argument, "vehicle", values.vehicle);
    takeText(*argument, "date", values.date);
    takeText(*argument, "expiry", values.expiry);
    takeText(*argument, "tester", values.tester);
    takeText(*argument, "result", values.result);
    if (const Json *number = JsonReader::find(*argument, {"number"}))
        values.number = JsonReader::text(*number);
    return values;
}

DocumentDescription MotDetailScreen::describe(const Values &values) {
    // Only the exact "Pass" is a pass.
    const bool passed = values.result == QLatin1String("Pass");
    Doc document;
    document.title = QStringLiteral("MOT Fitness Certificate");
    document.blocks.push_back(Doc::top(
        {Doc::line(QStringLiteral("CERTIFICATE OF ROADWORTHINESS"), Doc::Style::Heading),
         Doc::line(QStringLiteral("Test Number: ") + values.number, Doc::Style::Small,
                   Doc::Tone::Muted)},
        Doc::Badge{values.result.toUpper(), passed ? AppTheme::successText : AppTheme::error,
                   passed ? AppTheme::successTint : AppTheme::errorTint, false}));
    document.blocks.push_back(Doc::rule());
    document.blocks.push_back(
        Doc::info(QStringLiteral("Inspected Vehicle"), values.vehicle, Doc::Weight::BoldValue));
    document.blocks.push_back(Doc::info(QStringLiteral("Inspection Date"), values.date));
    document.blocks.push_back(Doc::info(QStringLiteral("Certificate Expiry"), values.expiry));
    document.blocks.push_back(
        Doc::info(QStringLiteral("Certified Testing Inspector"), values.tester));
    document.blocks.push_back(Doc::info(QStringLiteral("Testing Station"), testingStation));
    document.blocks.push_back(Doc::gapOf(4));
    document.blocks.push_back(
        Doc::caption(QStringLiteral("INSPECTION CHECKPOINTS & SYSTEM STATUS")));
    static const QList<std::pair<QString, QString>> checkpoints{
        {QStringLiteral("1. Braking System & ABS Diagnostics"),
         QStringLiteral("OK / Efficient (92% efficiency)")},
        {QStringLiteral("2. Steering & Suspension Geometry"),
         QStringLiteral("OK / Tight alignment")},
        {QStringLiteral("3. Exhaust Gas & Emissions (PUC Level)"),
         QStringLiteral("PASSED / 0.12% CO Level")},
        {QStringLiteral("4. Lighting, Headlamps & Indicators"),
         QStringLiteral("OK / Standard beam focus")},
        {QStringLiteral("5. Tires & Tread Depth"), QStringLiteral("OK / 4.2mm average tread")},
        {QStringLiteral("6. Chassis & Body Structural Integrity"),
         QStringLiteral("OK / No structural damage")},
    };
    for (const auto &[checkpoint, finding] : checkpoints)
        document.blocks.push_back(Doc::check(checkpoint, finding));
    document.blocks.push_back(Doc::gapOf(4));
    std::vector<Doc::Block> note;
    note.push_back(Doc::note(
        QStringLiteral("Inspector Notes & Recommendations:"),
        QStringLiteral("The vehicle has met all statutory roadworthiness criteria under the Motor "
                       "Vehicles Act. Rear brake pad wear recommended for check at 40,000 km.")));
    document.blocks.push_back(Doc::box(Doc::BoxStyle::Tinted, std::move(note)));
    return document;
}

namespace {

DocumentPage::Fields pageFields(const MotDetailScreen::Values &values) {
    DocumentPage::Fields fields;
    fields.title = QStringLiteral("MOT / Fitness Certificate");
    fields.subtitle = QStringLiteral("Vehicle roadworthiness inspection test report");
    fields.actions.document = MotDetailScreen::describe(values);
    fields.actions.printLabel = QStringLiteral("Print Certificate");
    fields.actions.fileName =
        DocumentActions::safeFileName(QStringLiteral("mot-certificate-") + values.number,
                                      QStringLiteral(".pdf"), QStringLiteral("mot-certificate"));
    fields.actions.downloadedText = QStringLiteral("Downloading MOT Fitness Certificate PDF...");
    fields.actions.printedText = QStringLiteral("Certificate sent to printer");
    return fields;
}

} // namespace

MotDetailScreen::MotDetailScreen(std::optional<Json> argument, QWidget *parent)
    : DocumentPage(pageFields(Values::fromArgument(argument)), parent)
    , m_hasArgument(argument.has_value()) {
    setObjectName(QStringLiteral("motDetailScreen"));
}
