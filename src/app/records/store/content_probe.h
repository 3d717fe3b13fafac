#pragma once

#include "core/utils/json.h"

#include <QString>

// What a create holds, as the values a record made from its body shows (its JSON form's plain
// values that are set: a text not blank, a number not 0, a flag true; never its id), so that a
// create whose outcome is unknown can be looked for among the server's records by what it holds
// where it carries no number. A held record is alike when its JSON form holds every one of those
// values (a number equal as a number, a text equal once trimmed); what the server adds (an id, a
// number, a time) does not tell them apart.
namespace ContentProbe {

// The probe of a record's JSON form, as one text (its key among unsettled writes); empty when the
// record holds no value to be found by. A value equal to `blank`'s under the same key (the JSON
// form of a record made from no values: its defaults) is left out: the body did not give it, and
// the server's record may show another.
QString of(const Json &record, const Json &blank = Json::object());

// Whether a held record's JSON form holds every value of `probe` (a text `of` made).
bool matches(const Json &probe, const Json &held);

// The probe text read back; an empty object when it is none.
Json parsed(const QString &probe);

} // namespace ContentProbe
