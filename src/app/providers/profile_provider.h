#pragma once

#include "core/utils/json.h"
#include "models/profile_model.h"
#include "records/store/write_outcome.h"
#include "ui/change_notifier.h"

#include <QCoroTask>
#include <QString>
#include <optional>

class ProfileService;

// The signed-in user's own profile for the profile page.
class ProfileProvider : public ChangeNotifier {
    Q_OBJECT
public:
    explicit ProfileProvider(QObject *parent = nullptr);

    std::optional<ProfileModel> profile;
    bool isLoading = false;
    std::optional<QString> errorMessage;

    // Keeps the profile held when the load fails, with the reason in errorMessage.
    QCoro::Task<> fetchProfile();
    // Done when the server saved the profile; the saved profile then replaces the held one. One
    // whose outcome is unknown says so (errorMessage too), and saving again sends it once more.
    QCoro::Task<WriteOutcome> updateProfile(Json fields,
                                            std::optional<QString> imagePath = std::nullopt);

private:
    ProfileService &m_service;
};
