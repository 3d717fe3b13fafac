#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class ServiceDetailDataModel;

// One line of a service's charge tables: its cells in column order (the first is the running
// number, also the line's id).
struct ServiceChargeLine {
    QString id;
    QStringList cells;

    static const QStringList &observationHeadings();
    static const QStringList &otherHeadings();

    // The observation charges (`service_pros` rows of type 0 or "0") in payload order.
    static QList<ServiceChargeLine> observation(const ServiceDetailDataModel &detail);
    // The other service charges (type 1 or "1"), then the MOT charge when above 0, then the wash
    // bay when it was taken (`has_washbay` true or the number 1) and its charge is above 0.
    static QList<ServiceChargeLine> other(const ServiceDetailDataModel &detail);
};
