/*
 * Loads and saves the signed-in user's profile and publishes the result through public fields.
 * Both coroutines follow one path: raise the loading flag, clear the old error and notify, await
 * the service, turn exceptions into text, then set profile, error and flag together before
 * notifying again. The service is a shared instance held by reference, and a QPointer guards the
 * fields in case the provider is destroyed during the wait.
 */
#include "providers/profile_provider.h"

#include "records/store/unsettled_writes.h"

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
        // An empty answer without an exception also counts as a failure and gets a text of its
        // own.
        answer = co_await m_service.getProfile();
        if (!answer)
            failure = QStringLiteral("Failed to load profile data.");
    } catch (const ApiException &error) {
        // The API's message is passed on as it stands, while other exceptions get the general
        // prefix below.
        failure = error.message;
    } catch (const std::exception &error) {
        failure = unexpected(error);
    }
    if (!self)
        co_return;
    if (answer)
        profile = std::move(answer);
    // After a success `failure` is empty, so this clears the error as well as setting it.
    errorMessage = failure;
    isLoading = false;
    notifyListeners();
}

QCoro::Task<WriteOutcome> ProfileProvider::updateProfile(Json fields,
                                                         std::optional<QString> imagePath) {
    QPointer<ProfileProvider> self(this);
    isLoading = true;
    errorMessage.reset();
    notifyListeners();

    std::optional<QString> failure;
    std::optional<ProfileModel> answer;
    WriteOutcome outcome;
    try {
        answer = co_await m_service.updateProfile(std::move(fields), std::move(imagePath));
        if (!answer)
            failure = QStringLiteral("Failed to update profile.");
    } catch (const ApiException &error) {
        failure = error.message;
        // The exception has to be captured inside the handler, where it is still current. It
        // travels with the outcome into `UnsettledWrites::told`.
        outcome.failure = std::current_exception();
    } catch (const std::exception &error) {
        failure = unexpected(error);
    }
    outcome.ok = answer.has_value();
    outcome.message = failure.value_or(QString());
    outcome.description = outcome.message;
    // Saved or not is unknown: said so, and saving again sends the same values once more.
    outcome = UnsettledWrites::told(std::move(outcome), RecordWrite::Update);
    // The caller still gets the outcome when the provider is gone; only the fields are left
    // untouched.
    if (!self)
        co_return outcome;
    if (answer)
        profile = std::move(answer);
    // Taken from the outcome and not from `failure`, so the page shows the same words as the
    // caller gets, after `told` has had its say.
    errorMessage = outcome.ok ? std::nullopt : std::optional<QString>(outcome.message);
    isLoading = false;
    notifyListeners();
    co_return outcome;
}
