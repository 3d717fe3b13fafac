#include "providers/profile_provider.h"

#include "records/api/api_client.h"
#include "services/api/profile_service.h"

#include <QPointer>

namespace {
QString unexpected(const std::exception &error) {
    return QStringLiteral("An unexpected error occurred: ") + QString::fromUtf8(error.what());
}
} // namespace

ProfileProvider::ProfileProvider(QObject *parent)
    : ChangeNotifier(parent)
    , m_service(ProfileService::instance()) {}

QCoro::Task<> ProfileProvider::fetchProfile() {
    QPointer<ProfileProvider> self(this);
    isLoading = true;
    errorMessage.reset();
    notifyListeners();

    std::optional<QString> failure;
    std::optional<ProfileModel> answer;
    try {
        answer = co_await m_service.getProfile();
        if (!answer)
            failure = QStringLiteral("Failed to load profile data.");
    } catch (const ApiException &error) {
        failure = error.message;
    } catch (const std::exception &error) {
        failure = unexpected(error);
    }
    if (!self)
        co_return;
    if (answer)
        profile = std::move(answer);
    errorMessage = failure;
    isLoading = false;
    notifyListeners();
}

QCoro::Task<bool> ProfileProvider::updateProfile(Json fields, std::optional<QString> imagePath) {
    QPointer<ProfileProvider> self(this);
    isLoading = true;
    errorMessage.reset();
    notifyListeners();

    std::optional<QString> failure;
    std::optional<ProfileModel> answer;
    try {
        answer = co_await m_service.updateProfile(std::move(fields), std::move(imagePath));
        if (!answer)
            failure = QStringLiteral("Failed to update profile.");
    } catch (const ApiException &error) {
        failure = error.message;
    } catch (const std::exception &error) {
        failure = unexpected(error);
    }
    if (!self)
        co_return answer.has_value();
    if (answer)
        profile = std::move(answer);
    errorMessage = failure;
    isLoading = false;
    notifyListeners();
    co_return answer.has_value();
}
