#pragma once

#include "models/email_template_model.h"
#include "records/api/rest_collection.h"

#include <QCoroTask>
#include <QList>

// The e-mail templates: "mail_template/list", confirmed by `success`, and the update of one
// template at "mail_template/<id>".
class EmailTemplateService {
public:
    static const RestCollection &templates();
    // Every template, bad entries left out; throws when the answer is not a confirmed list.
    static QCoro::Task<QList<EmailTemplateModel>> getTemplates();
};
