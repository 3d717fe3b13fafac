#pragma once

#include <QString>
#include <optional>

class GeneralSettingModel;
class InvoiceModel;

// The garage an invoice is from, as its pages name it: the invoice's own garage details first,
// then the general settings, then the built-in name.
namespace InvoiceGarage {

QString defaultName();
QString name(const InvoiceModel *invoice, const std::optional<GeneralSettingModel> &settings);
QString address(const InvoiceModel *invoice, const std::optional<GeneralSettingModel> &settings);

} // namespace InvoiceGarage
