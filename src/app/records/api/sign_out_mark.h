#pragma once

#include "records/store/field_table.h"

#include <QString>
#include <QStringList>
#include <optional>

// What a sign-out leaves behind while its end is not settled (the server has not confirmed it, or
// the keyring may still hold its token): the API's origin and a SHA-256 digest of the token. It
// never holds the token, so it may go where a secret may not: the settings, else a file in the
// user's cache or runtime folder. The next start never opens a session with a token a mark holds,
// and sends its sign-out first where it is still pending.
struct SignOutMark {
    QString origin;
    QString tokenDigest;
    bool serverConfirmed = false;

    // The mark of `token` at `origin`.
    static SignOutMark of(const QString &origin, const QString &token, bool serverConfirmed);
    bool holds(const QString &token) const;

    static const FieldTable::Table<SignOutMark> &fields();
    // The text stored (a small JSON object); none for a text that is no mark.
    QString toText() const;
    static std::optional<SignOutMark> fromText(const QString &text);

    // The file place: one file per origin in the first of the folders that takes it (the user's
    // cache folder, else the runtime folder). True once it is on disk.
    bool writeFile() const;
    // The mark filed for `origin`, in whichever folder holds it.
    static std::optional<SignOutMark> readFile(const QString &origin);
    // Removes the file of `origin` from every folder; true when none is left.
    static bool removeFile(const QString &origin);

    // The folders tried in order, in place of the user's cache and runtime folders.
    static void setFoldersForTesting(const QStringList &folders);
};
