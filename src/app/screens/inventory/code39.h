#pragma once

#include <QList>
#include <QString>
#include <optional>

// Code 39 bar patterns: each character is five bars and four spaces, three of the nine wide, and
// the characters are parted by one narrow space. A label carries the text between the "*" start
// and stop characters.
namespace Code39 {

// The nine elements of one character, bar first: true where the element is wide. None for a
// character Code 39 has no pattern for (lower-case letters included).
std::optional<QList<bool>> patternOf(QChar character);

// The elements of "*" + text + "*" in order (bar, space, bar, ...; the narrow gaps between
// characters included): true where wide. None when the text is empty or holds a character
// without a pattern.
std::optional<QList<bool>> elementsOf(const QString &text);

} // namespace Code39
