#include "hispeed.h"

#include <QHash>

namespace marketdata {

namespace {

// The key under which an entry's files are shared: its local name, the part between the first
// and the second colon, without blanks. Case is folded so that names that differ only in case
// stay together too on a data folder that does not tell them apart. A text without a colon has
// no local name (the downloader refuses such an entry) and shares nothing with another.
QString LocalNameKey(const QString& entry) {
  if (!entry.contains(QLatin1Char(':'))) return QString();
  return entry.section(QLatin1Char(':'), 1, 1).trimmed().toCaseFolded();
}

}  // namespace

QList<QStringList> HiSpeedShares(const QStringList& entries) {
  // Entries of one local name form a group; the groups are split in the order of their first
  // entry, and every entry goes to its group's downloader, in list order.
  QHash<QString, qsizetype> groupOfName;
  QList<qsizetype> groupOfEntry;
  groupOfEntry.reserve(entries.size());
  qsizetype groups = 0;
  for (const QString& entry : entries) {
    const QString key = LocalNameKey(entry);
    if (key.isNull()) {
      groupOfEntry.append(groups++);
      continue;
    }
    auto it = groupOfName.constFind(key);
    if (it == groupOfName.constEnd()) it = groupOfName.insert(key, groups++);
    groupOfEntry.append(it.value());
  }

  const qsizetype share = groups / kHiSpeedDownloaders;
  auto downloaderOf = [&](qsizetype group) -> qsizetype {
    // Fewer groups than downloaders: one group each, the rest get none.
    if (share == 0) return group;
    return qMin(group / share, qsizetype(kHiSpeedDownloaders - 1));
  };
  QList<QStringList> shares(kHiSpeedDownloaders);
  for (qsizetype i = 0; i < entries.size(); ++i) shares[downloaderOf(groupOfEntry.at(i))].append(entries.at(i));
  return shares;
}

}  // namespace marketdata
