#pragma once

#include "core/utils/json.h"
#include "models/vehicle_model.h"
#include "records/api/rest_collection.h"
#include "records/api/write_answer.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

// The vehicle area's REST collections: the vehicles (their list with all its pages, one vehicle's
// detail, the metadata bundle) and the catalogues (types, brands, models, colours, fuel types).
// Writes go through the collections with this area's rules: `writeForm` (JSON without files, else
// multipart with lists as K[0], K[1], ...), `writeAnswer` (any 2xx answer confirms; the record is
// in `data`) and `deleteRule` (`success` true). It catches nothing: an ApiException, an unreadable
// answer (std::runtime_error) or a file that cannot be read reaches the caller, and nothing is sent
// when a file fails. Ids go into paths as one percent-encoded segment; ids no server record can
// have (empty, "." or "..", or the local forms "VEH-", "VT-", "VB-", "VM-", "VC-", "FT-" followed
// by digits) are never sent: the detail is none, a delete is not sent, an update throws
// std::invalid_argument.
class VehicleService {
public:
    static VehicleService &instance();

    static const RestCollection &vehicles();
    static const RestCollection &types();
    static const RestCollection &brands();
    static const RestCollection &models();
    static const RestCollection &colors();
    static const RestCollection &fuelTypes();

    // True for an id the server may know.
    static bool isServerId(const QString &id);

    // How every write travels: JSON without files; with files a multipart POST whose lists go as
    // K[0], K[1], ..., null as "null", every file part application/octet-stream.
    static WriteForm writeForm();
    // A write's answer: confirmed by any 2xx answer (a refusal arrives as an ApiException), with
    // the answer's `message` and the record in `data` when present. A `data` that is not an
    // object throws std::runtime_error.
    template <typename Record> static WriteAnswer<Record> writeAnswer(const Json &answer) {
        return acceptedWriteAnswer<Record>(answer);
    }
    // A delete is done exactly when the answer's `success` is true.
    static constexpr DeleteRule deleteRule = &DeleteRules::successTrue;

    // The bodies of the catalogue writes.
    static Json typeBody(const QString &name);
    static Json brandBody(const QString &typeId, const QString &name);
    static Json modelBody(const QString &brandId, const QString &modelName);
    static Json colorBody(const QString &name, const QString &colorCode);
    static Json fuelTypeBody(const QString &name);

    // GET "/vehicles" with `per_page` 50 and the following pages. `onPage` sees the vehicles so
    // far as each page arrives.
    QCoro::Task<QList<VehicleModel>>
    getVehicles(std::function<void(const QList<VehicleModel> &soFar, bool more)> onPage = {});
    QCoro::Task<std::optional<VehicleDetailDataModel>> getVehicleDetail(QString id);
    QCoro::Task<std::optional<VehicleMetadataModel>> getMetadata();

    // GET "<catalogue>/list": `data` absent or null gives none; otherwise it must be a list of
    // objects (else std::runtime_error).
    QCoro::Task<QList<VehicleTypeModel>> getTypes();
    QCoro::Task<QList<VehicleBrand>> getBrands();
    QCoro::Task<QList<VehicleModelItem>> getModels();
    QCoro::Task<QList<VehicleColor>> getColors();

private:
    VehicleService() = default;
    VehicleService(const VehicleService &) = delete;
    VehicleService &operator=(const VehicleService &) = delete;
};
