/*
 * Turns the mark of an ended session into JSON text and keeps that text in one file per origin. A
 * mark is built from a token but carries only its digest, so a token is recognised by hashing it
 * again and comparing. Writing stops at the first folder that takes the file, reading at the first
 * that yields a mark for the origin, while removal goes through them all. Failures come back as
 * false or as no mark.
 */
#include "records/api/sign_out_mark.h"

#include "core/utils/json_reader.h"
#include "records/store/field_table.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// Unset means the standard places; a list that is set but empty means no folder at all, so
// writeFile then returns false.
std::optional<QStringList> &testFolders() {
    static std::optional<QStringList> folders;
    return folders;
}

QStringList folders() {
    if (testFolders())
        return *testFolders();
    QStringList found;
    for (const auto location : {QStandardPaths::CacheLocation, QStandardPaths::RuntimeLocation}) {
        const QString folder = QStandardPaths::writableLocation(location);
        if (!folder.isEmpty())
            found.append(folder);
    }
    return found;
}

QString digestOf(const QString &text) {
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

// The runtime folder is shared by every program of the user: the name says whose file it is, and
// the origin's digest which server's.
QString fileName(const QString &origin) {
    return QStringLiteral("kestrove-sign-out-") + digestOf(origin).left(16) +
           QStringLiteral(".json");
}

constexpr qint64 kLargestMark = 4096;

} // namespace

SignOutMark SignOutMark::of(const QString &origin, const QString &token, bool serverConfirmed) {
    return SignOutMark{origin, digestOf(token), serverConfirmed};
}

// An empty token has a digest too, so it is turned away before the comparison.
bool SignOutMark::holds(const QString &token) const {
    return !token.isEmpty() && tokenDigest == digestOf(token);
}

const FieldTable::Table<SignOutMark> &SignOutMark::fields() {
    static const FieldTable::Table<SignOutMark> table{
        {.member = &SignOutMark::origin,
         .readKeys = {"origin"},
         .writeKey = "origin",
         .write = FieldTable::Write::Always,
         .textOnly = true},
        {.member = &SignOutMark::tokenDigest,
         .readKeys = {"token_sha256"},
         .writeKey = "token_sha256",
         .write = FieldTable::Write::Always,
         .textOnly = true},
        {.member = &SignOutMark::serverConfirmed,
         .readKeys = {"server_confirmed"},
         .writeKey = "server_confirmed",
         .write = FieldTable::Write::Always},
    };
    return table;
}

QString SignOutMark::toText() const {
    return JsonReader::fromUtf8(FieldTable::writeRecord(*this).dump());
}

std::optional<SignOutMark> SignOutMark::fromText(const QString &text) {
    // With exceptions off, broken text gives a discarded value, which counts as no mark.
    const Json json = Json::parse(JsonReader::toUtf8(text), nullptr, false);
    if (json.is_discarded() || !json.is_object())
        return std::nullopt;
    SignOutMark mark = FieldTable::readRecord<SignOutMark>(json);
    // SHA-256 gives 32 bytes, hence 64 hex digits; a digest of another length could match no
    // token.
    if (mark.origin.isEmpty() || mark.tokenDigest.size() != 64)
        return std::nullopt;
    return mark;
}

bool SignOutMark::writeFile() const {
    const QByteArray text = toText().toUtf8();
    for (const QString &folder : folders()) {
        if (!QDir().mkpath(folder))
            continue;
        // Only the user reads it: it names the server the user signed out of.
        QSaveFile file(QDir(folder).filePath(fileName(origin)));
        if (!file.open(QIODevice::WriteOnly))
            continue;
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // After a short write or a failed commit the next folder is tried; QSaveFile drops its
        // temporary file, so an earlier mark under this name stays whole.
        if (file.write(text) == text.size() && file.commit())
            return true;
    }
    return false;
}

std::optional<SignOutMark> SignOutMark::readFile(const QString &origin) {
    for (const QString &folder : folders()) {
        QFile file(QDir(folder).filePath(fileName(origin)));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // An object cut off at the limit no longer parses, so an oversized file counts as no mark.
        const std::optional<SignOutMark> mark =
            fromText(QString::fromUtf8(file.read(kLargestMark)));
        // The name holds only 16 of the digest's 64 digits, so the full origin inside decides.
        if (mark && mark->origin == origin)
            return mark;
    }
    return std::nullopt;
}

bool SignOutMark::removeFile(const QString &origin) {
    bool gone = true;
    for (const QString &folder : folders()) {
        const QString path = QDir(folder).filePath(fileName(origin));
        // A file that was never there counts as gone, and one failure does not stop the other
        // folders from being cleared.
        if (QFile::exists(path) && !QFile::remove(path))
            gone = false;
    }
    return gone;
}

void SignOutMark::setFoldersForTesting(const QStringList &folders) {
    testFolders() = folders;
}
