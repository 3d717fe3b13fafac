#include "providers/note_provider.h"

#include <QDebug>

NoteProvider::NoteProvider(QObject *parent)
    : ChangeNotifier(parent) {}

QCoro::Task<> NoteProvider::fetchNotes() {
    qDebug().noquote() << QStringLiteral("NoteProvider.fetchNotes(): not built yet");
    notifyListeners();
    co_return;
}
