#include "records/store/write_outcome.h"

#include "records/api/api_client.h"

QString failureText(const std::exception &error) {
    if (const auto *api = dynamic_cast<const ApiException *>(&error))
        return api->message;
    return QString::fromUtf8(error.what());
}

QString writeFailureText(const std::exception &error) {
    if (const auto *api = dynamic_cast<const ApiException *>(&error); api && !api->serverWrote)
        return QString();
    return failureText(error);
}

QString failureDescription(const std::exception &error) {
    // An ApiException's what() is its text form.
    return QString::fromUtf8(error.what());
}

namespace {

template <typename Describe> QString describe(std::exception_ptr error, Describe how) {
    if (!error)
        return QString();
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &failure) {
        return how(failure);
    } catch (...) {
        return QStringLiteral("unknown failure");
    }
}

} // namespace

QString failureText(std::exception_ptr error) {
    return describe(error, [](const std::exception &e) { return failureText(e); });
}

QString failureDescription(std::exception_ptr error) {
    return describe(error, [](const std::exception &e) { return failureDescription(e); });
}
