#pragma once

#include "models/email_template_model.h"
#include "records/store/record_store.h"
#include "records/store/write_outcome.h"
#include "ui/change_notifier.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <optional>

// The e-mail templates. Starts a load when created. A confirmed list (`success` true) replaces the
// held one; a failed load keeps it and tells its failure. A save the server confirmed reloads the
// list; nothing is optimistic.
class EmailTemplateProvider : public ChangeNotifier {
    Q_OBJECT
public:
    explicit EmailTemplateProvider(QObject *parent = nullptr);

    const QList<EmailTemplateModel> &templates() const { return m_list.records(); }
    const RecordStore<EmailTemplateModel> &store() const { return m_list; }
    RecordStore<EmailTemplateModel> &store() { return m_list; }
    bool isLoading() const { return m_list.loading(); }

    // Notifies at its start and end; never throws.
    QCoro::Task<> fetchTemplates();
    // PUT the template's body (`EmailTemplateModel::toJson`); done when `success` is true.
    QCoro::Task<WriteOutcome> updateTemplate(QString id, QString subject, QString sender,
                                             QString body, bool isSend);

private:
    RecordStore<EmailTemplateModel> m_list;
};
