#pragma once
// Small text and path pieces that several floors share: blanks as the program's files define
// them, the lines of a user-edited file, the decoding of text of unknown origin, and a folder
// ready for a file name.
#include <QByteArray>
#include <QList>
#include <QString>

namespace platform {

// The folder with one "/" after it, ready for a file name; "" and a folder ending in "/" stay
// as they are.
QString WithSlash(const QString& folder);

// The text without the blanks at its ends; blanks are spaces only (TABs and line breaks are
// not), as the stock list files and the list items define them.
QString StripBlanks(const QString& text);
// True when the text holds a TAB, a line break or another control character.
bool HasControlCharacter(const QString& text);

// The bytes as UTF-8 when they are valid UTF-8, else as Latin-1, so that text from an older
// 8-bit editor or page keeps its accented letters instead of turning into replacement
// characters.
QString DecodeUtf8OrLatin1(const QByteArray& bytes);

// The lines of a file's bytes, each ended by LF, CR LF or a lone CR; a last line without a line
// end counts too.
QList<QByteArray> SplitLines(const QByteArray& bytes);

}  // namespace platform
