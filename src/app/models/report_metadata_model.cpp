/*
 * Reads the report filters' employee, product and manufacturer lists, adding a display name to
 * each employee.
 */
#include "models/report_metadata_model.h"

#include "core/utils/json_reader.h"

ReportMetadataModel ReportMetadataModel::fromJson(const Json &data) {
    ReportMetadataModel metadata;
    metadata.employees = JsonReader::objectList(data, {"employees"});
    // Iterates by reference so the added key lands in the stored items. Trimming removes the
    // joining blank when one part is empty: only "Lee" gives "Lee".
    for (Json &employee : metadata.employees) {
        const QString name = (JsonReader::readText(employee, {"name"}) + QLatin1Char(' ') +
                              JsonReader::readText(employee, {"lastname"}))
                                 .trimmed();
        employee["full_name"] =
            JsonReader::toUtf8(name.isEmpty() ? QStringLiteral("Unknown") : name);
    }
    metadata.products = JsonReader::objectList(data, {"products"});
    metadata.manufacturers = JsonReader::objectList(data, {"manufacturers"});
    return metadata;
}
