#pragma once

#include <QString>

// Tab bars, push buttons and actions read "&" as the mark of a keyboard mnemonic and hide it
// ("Jobs & Service Records" would show "Jobs _Service Records"). Texts that are only labels go
// through literal() first, which doubles each "&" so that it shows as itself.
namespace LabelText {

inline QString literal(const QString &text) {
    QString shown = text;
    shown.replace(QLatin1Char('&'), QLatin1String("&&"));
    return shown;
}

} // namespace LabelText
