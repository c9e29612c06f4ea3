/*
 * Decides whether a removed entry's .MDB price database may be deleted, then deletes it. NameKey
 * trims and case-folds names so that the in-use set from NamesOf or NamesOfFile compares like the
 * finder does. DeleteDatabase checks, in order: still in use, a name that could leave the folder,
 * no file, a real folder. Only after all of these does it remove anything, and each check reports
 * its own Fate.
 */
#include "core/databasecleanup.h"

#include <QFile>
#include <QFileInfo>

#include "platform/localname.h"

namespace databasecleanup {

// " Abc " and "ABC" give the same key.
QString NameKey(const QString& localName) { return localName.trimmed().toCaseFolded(); }

QSet<QString> NamesOf(const QList<StockListEntry>& entries) {
  QSet<QString> names;
  for (const StockListEntry& entry : entries) names.insert(NameKey(entry.localName));
  return names;
}

QSet<QString> NamesOfFile(const QString& path) { return NamesOf(StockListFile::read(path).entries); }

Outcome DeleteDatabase(const QString& dataFolder, const QString& localName, const QSet<QString>& namesInUse) {
  Outcome outcome;
  outcome.fileName = localName + QStringLiteral(".MDB");
  // This test comes before the name check, so a name that is still in use reports InUse even if it
  // could not be deleted anyway.
  if (namesInUse.contains(NameKey(localName))) {
    outcome.fate = Fate::InUse;
    return outcome;
  }
  // Only a plain file name inside the data folder: no folder of its own, no way out of it.
  if (dataFolder.isEmpty() || localName.trimmed().isEmpty() || !platform::IsSafeLocalName(localName)) {
    outcome.fate = Fate::Failed;
    outcome.errorText = QStringLiteral("the name does not stay inside the data folder");
    return outcome;
  }
  // The folder is joined without adding a separator, so it must already end in "/".
  const QString path = dataFolder + outcome.fileName;
  const QFileInfo info(path);
  // A dangling symbolic link does not exist as far as exists() is concerned, but it is still a
  // file to remove, so it falls through to the removal below.
  if (!info.exists() && !info.isSymLink()) {
    outcome.fate = Fate::NotFound;
    return outcome;
  }
  // A link to a folder is not refused here; it is removed as a link.
  if (info.isDir() && !info.isSymLink()) {
    outcome.fate = Fate::Failed;
    outcome.errorText = QStringLiteral("it is a folder");
    return outcome;
  }
  QFile file(path);
  if (!file.remove()) {
    outcome.fate = Fate::Failed;
    outcome.errorText = file.errorString();
    return outcome;
  }
  outcome.fate = Fate::Deleted;
  return outcome;
}

}  // namespace databasecleanup
