#pragma once

#include "models/service_model.h"

#include <QList>
#include <QString>
#include <optional>

template <class Record> struct FormRow;

// The bodies the service form sends, as row tables: an input of the form's own layout, found by
// its object name and sent as typed (the server keeps the text as it came), or a value the form
// keeps itself, given by the row's name (ServiceFormScreen::givenValues).
struct ServiceBodyRows {
    // What a booking sends beside the service itself: the job card's extras. A booking has no
    // wash bay or MOT charge yet; a note-less booking sends no notes.
    static const QList<FormRow<ServiceModel>> &booking();
    // The whole body of an edit. The wash bay and MOT go as "1"/"0" with the charges the service
    // holds; an empty warranty goes as "0"; the checklist, notes and out date go too, so that an
    // edit keeps them (an out date not picked stays out).
    static const QList<FormRow<ServiceModel>> &update();

    // A charge as typed: a number, grouping commas allowed; none when it is not one.
    static std::optional<double> chargeOf(const QString &text);
};
