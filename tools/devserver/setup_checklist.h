#pragma once

#include <QSet>
#include <QString>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

class DocumentStore;
class RecordStore;

// The garage's first-run checklist behind "/setup-wizard". It is worked out on every read: a
// step is done once its collection holds a record or once the step was submitted.
class SetupChecklist {
public:
    SetupChecklist(RecordStore &records, DocumentStore &documents);

    // The checklist as GET answers it under "data".
    Json status() const;

    // Marks the step submitted; the "settings" step also merges the fields into the general
    // settings. False when there is no such step.
    bool submitStep(const QString &stepKey, const Json &fields);

    // Adds a few sample records, once. False when they were added before.
    bool addSampleData();

private:
    bool isCompleted(const char *stepKey, const char *collection) const;

    RecordStore &m_records;
    DocumentStore &m_documents;
    QSet<QString> m_submitted;
    bool m_sampleDataAdded = false;
};
