#include "providers/email_template_provider.h"
#include "core/utils/log_categories.h"

#include <QDebug>

EmailTemplateProvider::EmailTemplateProvider(QObject *parent)
    : ChangeNotifier(parent) {}

QCoro::Task<> EmailTemplateProvider::fetchTemplates() {
    qCDebug(lcSettings).noquote() << QStringLiteral(
        "EmailTemplateProvider.fetchTemplates(): not built yet");
    notifyListeners();
    co_return;
}
