#include "screens/admin/admin_texts.h"

RecordListKind::DeleteTexts AdminTexts::deleteTexts(const QString &done, const QString &failed) {
    RecordListKind::DeleteTexts texts;
    texts.title = QStringLiteral("Are You Sure?");
    texts.question = [](const std::any &) {
        return QStringLiteral("You will not be able to recover this data afterwards!");
    };
    texts.confirm = QStringLiteral("Yes, delete!");
    texts.done = [done](const std::any &) { return done; };
    texts.failed = failed;
    texts.failure = RecordListKind::Failure::Fixed;
    return texts;
}
