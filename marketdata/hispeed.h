#pragma once
// How a hi-speed run spreads the ticked entries of the stock list over its download servers.
#include <QList>
#include <QStringList>

namespace marketdata {

// The number of download servers of a hi-speed run.
inline constexpr int kHiSpeedDownloaders = 10;

// The shares of the downloaders 1 to 10, in list order: downloaders 1 to 9 get the whole part
// of n / 10 entries each, downloader 10 the rest (n = 25: two each, and seven for the tenth).
QList<QStringList> HiSpeedShares(const QStringList& entries);

}  // namespace marketdata
