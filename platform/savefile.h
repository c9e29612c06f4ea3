#pragma once
// Replacing a file whole, and clearing away what a replacement cut short leaves behind.
//
// A file is replaced through a temporary file beside it ("<name>.XXXXXX", six letters or
// digits, where the file system cannot keep it unnamed) that takes the old file's place only
// once everything was written. A program ended in the middle of that leaves the temporary file.
#include <QByteArray>
#include <QString>

namespace platform {

// Writes `bytes` to `path`, replacing the file there only when the new one is complete. Returns
// "" on success, otherwise the reason of the failure; the old file is then as it was.
QString ReplaceFile(const QString& path, const QByteArray& bytes);

// Removes the temporary files that an interrupted ReplaceFile of `path` left beside it: regular
// files named exactly the file name of `path`, ".", and six letters or digits. Links and every
// other file are left alone. Returns how many were removed.
int RemoveReplaceLeftovers(const QString& path);

}  // namespace platform
