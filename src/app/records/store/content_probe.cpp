/*
 * Reduces a record to the plain values that identify it and checks held records against them. of
 * builds the probe as JSON text, parsed turns that text back into an object, and matches compares
 * it with a record through sameValue, which of also uses to drop defaults.
 */
#include "records/store/content_probe.h"

#include <cmath>

namespace {

bool isSet(const Json &value) {
    if (value.is_string())
        return !QString::fromStdString(value.get<std::string>()).trimmed().isEmpty();
    if (value.is_number())
        return value.get<double>() != 0;
    if (value.is_boolean())
        return value.get<bool>();
    // Null, arrays and objects count as unset, so nested parts of a record never enter a probe.
    return false;
}

QString trimmedText(const Json &value) {
    return QString::fromStdString(value.get<std::string>()).trimmed();
}

// A number sent as text ("99") and one read as a number (99.0) are the same value.
bool sameValue(const Json &want, const Json &have) {
    if (have.is_null())
        return false;
    // One number is enough to compare as numbers: "99" equals 99.0, while "abc" fails to convert
    // and equals no number. Two texts are compared as texts, so "99" and "99.0" differ.
    if (want.is_number() || have.is_number()) {
        bool wantOk = want.is_number();
        bool haveOk = have.is_number();
        const double w = wantOk ? want.get<double>()
                                : (want.is_string() ? trimmedText(want).toDouble(&wantOk) : 0);
        const double h = haveOk ? have.get<double>()
                                : (have.is_string() ? trimmedText(have).toDouble(&haveOk) : 0);
        return wantOk && haveOk && std::abs(w - h) < 1e-6;
    }
    if (want.is_string() && have.is_string())
        return trimmedText(want) == trimmedText(have);
    return want == have;
}

} // namespace

QString ContentProbe::of(const Json &record, const Json &blank) {
    if (!record.is_object())
        return QString();
    Json probe = Json::object();
    for (auto it = record.begin(); it != record.end(); ++it) {
        if (it.key() == "id" || !isSet(it.value()))
            continue;
        if (blank.is_object()) {
            const auto unset = blank.find(it.key());
            if (unset != blank.end() && sameValue(it.value(), *unset))
                continue;
        }
        // A record {"id": 7, "name": " Desk ", "discount": 0, "total": 99} leaves {"name": "Desk",
        // "total": 99}.
        probe[it.key()] =
            it.value().is_string() ? Json(trimmedText(it.value()).toStdString()) : it.value();
    }
    if (probe.empty())
        return QString();
    return QString::fromStdString(probe.dump());
}

Json ContentProbe::parsed(const QString &probe) {
    // With exceptions off, bad or empty text gives a discarded value, which is no object and so
    // becomes the empty one.
    Json value = Json::parse(probe.toStdString(), nullptr, false);
    return value.is_object() ? value : Json::object();
}

bool ContentProbe::matches(const Json &probe, const Json &held) {
    // An empty probe must be refused here, or the loop would find nothing to differ and match
    // every record.
    if (!held.is_object() || !probe.is_object() || probe.empty())
        return false;
    for (auto it = probe.begin(); it != probe.end(); ++it) {
        const auto have = held.find(it.key());
        if (have == held.end() || !sameValue(it.value(), *have))
            return false;
    }
    return true;
}
