#include "hispeed.h"

namespace marketdata {

QList<QStringList> HiSpeedShares(const QStringList& entries) {
  const qsizetype share = entries.size() / kHiSpeedDownloaders;
  QList<QStringList> shares;
  for (int k = 1; k < kHiSpeedDownloaders; ++k) shares.append(entries.mid((k - 1) * share, share));
  shares.append(entries.mid((kHiSpeedDownloaders - 1) * share));
  return shares;
}

}  // namespace marketdata
