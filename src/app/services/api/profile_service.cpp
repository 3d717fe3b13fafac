/*
 * Reads and saves the signed-in user's profile through the shared ApiClient. Both calls build a
 * full address and pass the reply to profileOf, which accepts it only with a true status and
 * readable data. An update answered without a word falls back to getProfile. Failures are logged
 * in both calls before they are rethrown or turned into none.
 */
#include "services/api/profile_service.h"
#include "core/utils/log_categories.h"

#include "core/utils/json_reader.h"
#include "records/api/api_client.h"
#include "records/api/write_answer.h"

#include <QDebug>

namespace {

// The profile in a reply with `status` true and a `data` value; none otherwise or when `data`
// cannot be read as a profile.
std::optional<ProfileModel> profileOf(const Json &reply) {
    // The flag must be a JSON boolean: a `status` of 1 or "true" gives none, as does a null
    // `data`.
    const auto status = reply.find("status");
    const auto data = reply.find("data");
    if (status == reply.end() || !status->is_boolean() || !status->get<bool>() ||
        data == reply.end() || data->is_null())
        return std::nullopt;
    return ProfileModel::tryFromJson(*data);
}

void profileLogFailure(const char *operation, const std::exception &error) {
    qCDebug(lcApi).noquote() << QLatin1String(operation) + QStringLiteral(" Error: ") +
                                    QString::fromUtf8(error.what());
}

} // namespace

ProfileService &ProfileService::instance() {
    static ProfileService service;
    return service;
}

ProfileService::ProfileService()
    : m_api(ApiClient::instance()) {}

QString ProfileService::address(const QString &path) const {
    // Puts the API base in front, so "/setting/profile" leaves here as a full address.
    return m_api.apiBase() + path;
}

QCoro::Task<std::optional<ProfileModel>> ProfileService::getProfile() {
    try {
        co_return profileOf(co_await m_api.get(address(QStringLiteral("/setting/profile"))));
    } catch (const ApiException &error) {
        // This handler must stay ahead of the std::exception one, which would also catch an
        // ApiException and turn it into none.
        profileLogFailure("ProfileService.getProfile", error);
        throw;
    } catch (const std::exception &error) {
        profileLogFailure("ProfileService.getProfile", error);
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<ProfileModel>>
ProfileService::updateProfile(Json fields, std::optional<QString> imagePath) {
    try {
        MultipartFields textFields;
        // Anything but an object yields no text fields, yet the request is still sent.
        if (fields.is_object()) {
            for (const auto &[key, value] : fields.items()) {
                // Null means leave out, not clear: {"name":"A","fax":null} sends the name alone.
                // An empty string is not null and is kept.
                if (!value.is_null())
                    textFields.append({JsonReader::fromUtf8(key), JsonReader::text(value)});
            }
        }
        QList<MultipartFile> files;
        // A picture that already lives on the server is not sent again.
        if (imagePath && !imagePath->isEmpty() && !imagePath->startsWith(QLatin1String("http")))
            files.append(MultipartFile::fromPath(QStringLiteral("image"), *imagePath));
        const Json reply =
            co_await m_api.multipartRequest(address(QStringLiteral("/setting/profile/update")),
                                            std::move(textFields), std::move(files));
        // Taken without a word: the profile as saved is read again.
        if (saidNothing(reply))
            co_return co_await getProfile();
        co_return profileOf(reply);
    } catch (const ApiException &error) {
        profileLogFailure("ProfileService.updateProfile", error);
        throw;
    } catch (const std::exception &error) {
        profileLogFailure("ProfileService.updateProfile", error);
    }
    // None does not prove that nothing was saved, since a reply that fails to be read after
    // sending also ends here.
    co_return std::nullopt;
}
