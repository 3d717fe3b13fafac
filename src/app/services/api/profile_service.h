#pragma once

#include "core/utils/json.h"
#include "models/profile_model.h"

#include <QCoroTask>
#include <QString>
#include <optional>

class ApiClient;

// The signed-in user's own profile. An ApiException is passed on; any other failure gives none.
class ProfileService {
public:
    static ProfileService &instance();

    QCoro::Task<std::optional<ProfileModel>> getProfile();
    // Sends every non-null field as text and, when a local image path is given, the file under
    // `image`, as one multipart POST.
    QCoro::Task<std::optional<ProfileModel>> updateProfile(Json fields,
                                                           std::optional<QString> imagePath);

private:
    ProfileService();
    QString address(const QString &path) const;

    ApiClient &m_api;
};
