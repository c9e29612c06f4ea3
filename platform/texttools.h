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

// The lines of a file's bytes, each ended by LF, CR LF or a lone CR; a last line without a line
// end counts too.
QList<QByteArray> SplitLines(const QByteArray& bytes);

}  // namespace platform
