/*
 * Turns text into the wide and narrow elements of a Code 39 label. elementsOf puts the start and
 * stop characters around the text, looks up each character with patternOf and joins the results
 * with narrow spaces. Both functions return nothing when a character has no pattern, so a caller
 * gets a whole label or none.
 */
#include "screens/inventory/code39.h"

#include <QHash>

namespace {

// The nine elements of each character, bar first, 1 where wide.
const QHash<QChar, const char *> &code39Table() {
    // Built once, on the first call, and only read afterwards.
    static const QHash<QChar, const char *> table{
        {u'0', "000110100"}, {u'1', "100100001"}, {u'2', "001100001"}, {u'3', "101100000"},
        {u'4', "000110001"}, {u'5', "100110000"}, {u'6', "001110000"}, {u'7', "000100101"},
        {u'8', "100100100"}, {u'9', "001100100"}, {u'A', "100001001"}, {u'B', "001001001"},
        {u'C', "101001000"}, {u'D', "000011001"}, {u'E', "100011000"}, {u'F', "001011000"},
        {u'G', "000001101"}, {u'H', "100001100"}, {u'I', "001001100"}, {u'J', "000011100"},
        {u'K', "100000011"}, {u'L', "001000011"}, {u'M', "101000010"}, {u'N', "000010011"},
        {u'O', "100010010"}, {u'P', "001010010"}, {u'Q', "000000111"}, {u'R', "100000110"},
        {u'S', "001000110"}, {u'T', "000010110"}, {u'U', "110000001"}, {u'V', "011000001"},
        {u'W', "111000000"}, {u'X', "010010001"}, {u'Y', "110010000"}, {u'Z', "011010000"},
        {u'-', "010000101"}, {u'.', "110000100"}, {u' ', "011000100"}, {u'$', "010101000"},
        {u'/', "010100010"}, {u'+', "010001010"}, {u'%', "000101010"}, {u'*', "010010100"},
    };
    return table;
}

} // namespace

std::optional<QList<bool>> Code39::patternOf(QChar character) {
    const char *pattern = code39Table().value(character, nullptr);
    if (!pattern)
        return std::nullopt;
    QList<bool> elements;
    elements.reserve(9);
    // The fixed count relies on every string in the table having nine digits.
    for (int i = 0; i < 9; ++i)
        elements.append(pattern[i] == '1');
    return elements;
}

std::optional<QList<bool>> Code39::elementsOf(const QString &text) {
    // "*" only starts and stops a label; inside the text it has no meaning.
    if (text.isEmpty() || text.contains(QLatin1Char('*')))
        return std::nullopt;
    const QString framed = QLatin1Char('*') + text + QLatin1Char('*');
    QList<bool> elements;
    elements.reserve(framed.size() * 10);
    for (int i = 0; i < framed.size(); ++i) {
        const std::optional<QList<bool>> pattern = patternOf(framed.at(i));
        if (!pattern)
            return std::nullopt;
        // Nine elements and one gap make ten per character, so each character starts at an even
        // index and the even indexes are bars throughout. The text "A" becomes "*A*", which gives
        // 3 x 9 + 2 = 29 elements.
        if (i > 0)
            elements.append(false); // the narrow space between characters
        elements.append(*pattern);
    }
    return elements;
}
