#pragma once

#include "core/utils/json.h"
#include "records/store/field_table.h"

#include <QString>
#include <optional>

// A supplier of parts. A plain value; texts take the value's text form and the first key present
// wins, even when empty.
class SupplierModel {
public:
    QString id;
    QString companyName;   // `company_name`, else the contact name
    QString contactPerson; // the contact name, else `contact_person`
    QString email;
    QString mobile;
    QString landline;
    QString address;
    QString country = QStringLiteral("India");
    QString state;
    QString city;
    std::optional<QString> image;
    std::optional<QString> productsSupplied;
    std::optional<Json> notes; // the server's note list, when `notes` is one
    std::optional<QString> notesText;
    std::optional<QString> countryId;
    std::optional<QString> stateId;
    std::optional<QString> cityId;
    std::optional<QString> gender; // "Male" or "Female" when the server keeps one
    // The country's name as the record holds it, none where it holds none (`country` shows the
    // read default in its place, which a form never takes for a choice).
    std::optional<QString> heldCountry;

    static const FieldTable::Table<SupplierModel> &fields();
    // Any object reads; anything else gives the defaults. Never throws.
    static SupplierModel fromJson(const Json &json);
    // The ten fixed keys (id, company_name, contact_person, email, mobile_no, landline_no,
    // address, country, state, city), then image and products_supplied when set.
    Json toJson() const;

    // The contact name: `name` trimmed, else the trimmed first and last names joined by a blank.
    static QString contactNameOf(const Json &json);
};
