/*
 * Reads an invoice template from JSON, gives it a built-in preview picture when the server names
 * no web address, and writes it back through a table that serves writing only.
 */
#include "models/invoice_template_model.h"

#include "core/utils/json_reader.h"

const QString GarageInvoiceTemplateModel::previewHost =
    QStringLiteral("https://assets.kestrove.example");

QString GarageInvoiceTemplateModel::previewFor(const QString &id) {
    QString file = QStringLiteral("invoice_1.png");
    if (id.startsWith(QLatin1String("invoice_"))) {
        file = id + QStringLiteral(".png");
    } else if (id != QLatin1String("serviceinvoicemodel")) {
        QString digits;
        for (const QChar c : id) {
            // `isDigit` also accepts digits of other scripts, so the range check keeps ASCII ones
            // only. Digits are joined across gaps: "a1b2" gives 12, hence invoice_12.png.
            if (c.isDigit() && c.unicode() < 128)
                digits.append(c);
        }
        // `ok` is false for no digits and for a number beyond qint64, and `file` then keeps its
        // first value.
        bool ok = false;
        const qint64 n = digits.toLongLong(&ok);
        if (ok && n >= 1)
            file = QStringLiteral("invoice_%1.png").arg(n);
    }
    return previewHost + QStringLiteral("/assets/images/invoices/") + file;
}

GarageInvoiceTemplateModel GarageInvoiceTemplateModel::fromJson(const Json &json) {
    GarageInvoiceTemplateModel t;
    t.id = JsonReader::readText(json, {"id"});
    t.name = JsonReader::readText(json, {"name"}, QStringLiteral("Template "));
    t.imageUrl = JsonReader::readText(json, {"image_url", "preview_url", "image"});
    // The prefix test covers http and https alike; a relative path fails it and is replaced. The
    // id must be read by now, as the preview is derived from it.
    if (!t.imageUrl.startsWith(QLatin1String("http")))
        t.imageUrl = previewFor(t.id);
    return t;
}

const FieldTable::Table<GarageInvoiceTemplateModel> &GarageInvoiceTemplateModel::writtenFields() {
    using T = GarageInvoiceTemplateModel;
    using FieldTable::Write;
    static const FieldTable::Table<T> table{
        {&T::id, {}, "id", Write::Always},
        {&T::name, {}, "name", Write::Always},
        {&T::imageUrl, {}, "image_url", Write::Always},
    };
    return table;
}

Json GarageInvoiceTemplateModel::toJson() const {
    return FieldTable::written(*this, writtenFields());
}
