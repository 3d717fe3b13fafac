/*
 * Supports forms that choose a country, a state and a city in turn. Failure lines are attached to
 * the fields and later switched by the flags the provider holds, while a retry reloads the states
 * before the cities. Two further helpers match a place by its name and write the chosen ids into a
 * request body.
 */
#include "widgets/place_choices.h"

#include "providers/branch_provider.h"
#include "records/forms/choice_load_failure.h"
#include "records/forms/record_form_rows.h"

#include <exception>

// A null field gets no line and its pointer stays null, which `show` accepts, so a form may leave
// out a level. The lines share one `retry`, whichever of them is clicked.
PlaceChoices::FailureLines PlaceChoices::failureLines(QWidget *countryField, QWidget *stateField,
                                                      QWidget *cityField,
                                                      std::function<void()> retry) {
    FailureLines lines;
    if (countryField)
        lines.countries = ChoiceLoadFailure::attach(
            countryField, QStringLiteral("The countries could not be loaded."));
    if (stateField)
        lines.states = ChoiceLoadFailure::attach(stateField,
                                                 QStringLiteral("The states could not be loaded."));
    if (cityField)
        lines.cities =
            ChoiceLoadFailure::attach(cityField, QStringLiteral("The cities could not be loaded."));
    for (ChoiceLoadFailure *line : {lines.countries, lines.states, lines.cities})
        if (line)
            QObject::connect(line, &ChoiceLoadFailure::retryClicked, line, retry);
    return lines;
}

// Without a provider the state and city lines show no failure; the countries' line depends on the
// argument alone.
void PlaceChoices::FailureLines::show(const BranchProvider *places, bool countriesFailed) const {
    if (countries)
        countries->setFailed(countriesFailed);
    if (states)
        states->setFailed(places && places->statesFailed);
    if (cities)
        cities->setFailed(places && places->citiesFailed);
}

QCoro::Task<> PlaceChoices::retry(QPointer<BranchProvider> places, std::optional<qint64> country,
                                  std::optional<qint64> state) {
    try {
        // The country is needed even when only the cities failed; without it nothing is fetched.
        if (!places || !country)
            co_return;
        if (places->statesFailed) {
            co_await places->fetchStates(*country);
            // The provider may be destroyed during the wait, so it is tested again. If the states
            // failed once more, the cities are not asked for.
            if (!places || places->statesFailed)
                co_return;
        }
        // An empty city list counts like a failed one: with state 7 and no cities held,
        // fetchCities(7) runs even when `citiesFailed` is false.
        if (state && (places->citiesFailed || places->cities.isEmpty()))
            co_await places->fetchCities(*state);
    } catch (const std::exception &) {
        // The holder logs its own failures.
    }
}

std::optional<QString> PlaceChoices::valueByName(const QList<DropdownItem> &items,
                                                 const QString &name) {
    // Both sides are trimmed and lower-cased, so " goa " finds "Goa". When two items share a name,
    // the first one wins.
    const QString wanted = name.trimmed().toLower();
    if (wanted.isEmpty())
        return std::nullopt;
    for (const DropdownItem &item : items)
        if (item.text.trimmed().toLower() == wanted)
            return item.value;
    return std::nullopt;
}

void PlaceChoices::PlaceIds::writeInto(Json &body, const char *cityAlsoAs) const {
    using Row = FormRow<PlaceIds>;
    using Input = FormInput<PlaceIds>;
    // The pointer to member lets one lambda serve all three ids; the getter reads the PlaceIds
    // handed to it, not a captured one.
    const auto id = [](const char *key, std::optional<Json> PlaceIds::*member) {
        return Input::kept(QString::fromLatin1(key)).sentFrom(key, [member](const PlaceIds &ids) {
            return ids.*member;
        });
    };
    Input city = id("city_id", &PlaceIds::city);
    if (cityAlsoAs)
        city = city.alsoSentAs(cityAlsoAs);
    const RecordFormRows<PlaceIds> table({Row::placedByForm(id("country_id", &PlaceIds::country)),
                                          Row::placedByForm(id("state_id", &PlaceIds::state)),
                                          Row::placedByForm(std::move(city))},
                                         false);
    table.writeFrom(*this, body);
}
