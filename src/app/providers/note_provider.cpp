#include "providers/note_provider.h"
#include "core/utils/log_categories.h"

#include <QDebug>

NoteProvider::NoteProvider(QObject *parent)
    : ChangeNotifier(parent) {}

QCoro::Task<> NoteProvider::fetchNotes() {
    qCDebug(lcSettings).noquote() << QStringLiteral("NoteProvider.fetchNotes(): not built yet");
    notifyListeners();
    co_return;
}
