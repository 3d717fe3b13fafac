#pragma once

#include "core/utils/json.h"
#include "records/store/field_table.h"

#include <QString>

// One invoice layout the server offers, with the address of its preview picture.
class GarageInvoiceTemplateModel {
public:
    QString id;
    QString name;
    QString imageUrl;

    // The host of the built-in preview pictures, used when a template names no web address.
    static const QString previewHost;

    // `name` defaults to "Template " (with its blank); the preview comes from `image_url`, else
    // `preview_url`, else `image` (the first non-null one decides, even when empty), and is
    // replaced by `previewFor(id)` when it is empty or not a web address.
    static GarageInvoiceTemplateModel fromJson(const Json &json);
    // id, name, image_url (the reader reads by hand: its preview has fallbacks of its own).
    static const FieldTable::Table<GarageInvoiceTemplateModel> &writtenFields();
    Json toJson() const;

    // The built-in preview of a template id: "invoice_7" gives invoice_7.png, "serviceinvoicemodel"
    // invoice_1.png, any other id invoice_n.png with n its digits (invoice_1.png without digits or
    // when n is below 1 or too large).
    static QString previewFor(const QString &id);

    bool operator==(const GarageInvoiceTemplateModel &other) const = default;
};
