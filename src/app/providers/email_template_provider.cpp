#include "providers/email_template_provider.h"

#include <QDebug>

EmailTemplateProvider::EmailTemplateProvider(QObject *parent)
    : ChangeNotifier(parent) {}

QCoro::Task<> EmailTemplateProvider::fetchTemplates() {
    qDebug().noquote() << QStringLiteral("EmailTemplateProvider.fetchTemplates(): not built yet");
    notifyListeners();
    co_return;
}
