#pragma once
// Local names: the second field of a stock list entry, which is also the base name of the
// security's files in the data folder ("<local name>.MDB", "<local name>.CSV").
#include <QString>

namespace platform {

// True when a local name stays inside the data folder as a file name: it holds no "/", no
// "\", no ".." and no NUL character (which would cut the name short where the file system
// reads it).
bool IsSafeLocalName(const QString& localName);

}  // namespace platform
