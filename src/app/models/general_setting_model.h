#pragma once

#include "core/utils/json.h"
#include "records/store/field_table.h"

#include <QString>
#include <optional>

// The garage's full general settings as the settings list answers them. Reading never fails: an id
// given as a text of digits reads as that number, any other odd value reads as none. The default
// password of new users is write-only and never held here; the picture addresses belong to the
// holder.
class GeneralSettingModel {
public:
    std::optional<qint64> id;
    std::optional<QString> systemName;
    std::optional<QString> startingYear;
    std::optional<QString> phoneNumber;
    std::optional<QString> email;
    std::optional<QString> address;
    std::optional<qint64> countryId;
    std::optional<qint64> stateId;
    std::optional<qint64> cityId;
    std::optional<QString> paypalId;
    std::optional<QString> currancy; // the server's spelling of "currency"
    std::optional<qint64> editService;
    std::optional<qint64> frontendService;
    std::optional<qint64> defaultEmp;
    std::optional<QString> defaultCharge;

    static const FieldTable::Table<GeneralSettingModel> &fields();
    static GeneralSettingModel fromJson(const Json &json);
    // The store endpoint's capitalised keys: `id` to `Paypal_Id`, null where there is no value.
    Json toJson() const;

    bool operator==(const GeneralSettingModel &other) const = default;
};

// A test mail the e-mail settings send: the address it goes to, sent as `email`.
struct TestMail {
    QString receiver;

    Json toJson() const;
};
