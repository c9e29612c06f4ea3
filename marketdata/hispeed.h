#pragma once
// How a hi-speed run spreads the ticked entries of the stock list over its download servers.
#include <QList>
#include <QStringList>

namespace marketdata {

// The number of download servers of a hi-speed run.
inline constexpr int kHiSpeedDownloaders = 10;

// The shares of the downloaders 1 to 10, in list order: downloaders 1 to 9 get the whole part
// of n / 10 entries each, downloader 10 the rest (n = 25: two each, and seven for the tenth).
// Entries (StockListItem texts) that share a local name write the same history file and the
// same price database, so they all go to one downloader, which takes them one after the other:
// the split then counts each local name once, from its first entry. With fewer than ten local
// names each downloader gets at most one of them and the others get an empty share.
QList<QStringList> HiSpeedShares(const QStringList& entries);

}  // namespace marketdata
