#pragma once

#include "models/extra_system_models.h"
#include "records/api/rest_collection.h"

#include <QCoroTask>
#include <QList>

// The custom-field definitions: "custom-fields" (add, update and delete by id) and its list at
// "custom-fields/list", confirmed by `status`.
class CustomFieldService {
public:
    static const RestCollection &fields();
    // Every definition, bad entries left out; throws when the answer is not a confirmed list.
    static QCoro::Task<QList<CustomFieldModel>> getCustomFields();
};
