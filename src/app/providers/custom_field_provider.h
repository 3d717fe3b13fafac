#pragma once

#include "models/extra_system_models.h"
#include "records/store/record_store.h"
#include "records/store/write_outcome.h"
#include "ui/change_notifier.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <optional>

// The custom-field definitions the garage administers. Starts a load when created. Nothing is
// optimistic: an add or update that the server confirmed reloads the list, a confirmed delete
// takes the definition out. A failed load keeps the list (and tells its failure); entries that
// are not objects are left out of a load.
class CustomFieldProvider : public ChangeNotifier {
    Q_OBJECT
public:
    explicit CustomFieldProvider(QObject *parent = nullptr);

    const QList<CustomFieldModel> &customFields() const { return m_list.records(); }
    const RecordStore<CustomFieldModel> &store() const { return m_list; }
    RecordStore<CustomFieldModel> &store() { return m_list; }
    bool isLoading() const { return m_list.loading(); }

    // Notifies at its start and end; never throws.
    QCoro::Task<> fetchCustomFields();
    // The definition's body goes to "custom-fields"; done only when `status` is true.
    QCoro::Task<WriteOutcome> addCustomField(CustomFieldModel field);
    // To "custom-fields/<id>"; a definition without an id is not sent.
    QCoro::Task<WriteOutcome> updateCustomField(CustomFieldModel field);
    QCoro::Task<WriteOutcome> deleteCustomField(QString id);

private:
    QCoro::Task<WriteOutcome> save(CustomFieldModel field, bool adding);

    RecordStore<CustomFieldModel> m_list;
};
