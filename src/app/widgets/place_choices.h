#pragma once

#include "core/utils/json.h"
#include "ui/dropdown_item.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class BranchProvider;
class ChoiceLoadFailure;
class QWidget;

// What the address cascades of the forms share beyond their items (place_items.h): the line a
// failed state or town list shows, and a record's place matched by its name.
namespace PlaceChoices {

// The failure lines under a form's country, state and town fields (ChoiceLoadFailure::attach),
// their "Retry" calling `retry`; `show` follows the holder's lists, and the countries' line
// `countriesFailed` (the countries come from the people or the branch metadata).
struct FailureLines {
    ChoiceLoadFailure *countries = nullptr;
    ChoiceLoadFailure *states = nullptr;
    ChoiceLoadFailure *cities = nullptr;

    void show(const BranchProvider *places, bool countriesFailed) const;
};
FailureLines failureLines(QWidget *countryField, QWidget *stateField, QWidget *cityField,
                          std::function<void()> retry);
// Asks `places` again for the lists that failed: the states of `country`, then the cities of
// `state` (also when the states' arrival emptied them).
QCoro::Task<> retry(QPointer<BranchProvider> places, std::optional<qint64> country,
                    std::optional<qint64> state);
// The value of the item named `name`, ignoring case and blanks around it; none for no such item
// or an empty name.
std::optional<QString> valueByName(const QList<DropdownItem> &items, const QString &name);

// The ids of an address's places as a form sends them, each left out while the form gives none
// (a held place it keeps on the server).
struct PlaceIds {
    std::optional<Json> country;
    std::optional<Json> state;
    std::optional<Json> city;

    // Writes them after what `body` holds, as "country_id", "state_id" and "city_id", the town's
    // id also as `cityAlsoAs` when one is named (a server that reads either).
    void writeInto(Json &body, const char *cityAlsoAs = nullptr) const;
};

} // namespace PlaceChoices
