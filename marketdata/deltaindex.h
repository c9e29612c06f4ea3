#pragma once
// The index status line: the market index's latest value, volume, change against the day
// before and date, coloured by the direction of the change, built from the two newest rows of
// the index's price database.
#include <QString>

#include "marketdata/context.h"

namespace marketdata {

// OLE colours (&HBBGGRR) of the line.
inline constexpr quint32 kDeltaIndexLightGrey = 0xC0C0C0;  // nothing read, or a value of 0 or below
inline constexpr quint32 kDeltaIndexGrey = 0x808080;       // one row, or no change
inline constexpr quint32 kDeltaIndexGreen = 0xC000;        // a rise
inline constexpr quint32 kDeltaIndexRed = 0xFF;            // a fall

// "Index value is not available!."
QString DeltaIndexNotAvailableText();

struct DeltaIndexLine {
  QString text;                          // the line (or the not-available text)
  quint32 color = kDeltaIndexLightGrey;  // OLE colour of the text
  bool fromDatabase = false;             // true when the line was built from the database:
                                         // only then are the chart windows' captions set
};

// The main program's line for the index ctx.indexName, read from its database in the
// context's data folder. Without an index name, a readable database or a row it is the
// not-available text in light grey. The main window shows it on lblDeltaIndex and, when
// fromDatabase, sets every open chart window's caption to ChartWindowCaption(text).
DeltaIndexLine CalculateDeltaIndex(const Context& ctx);

// The download server's variant: the line of the index with the given local name in the
// context's working folder, or "" when the database cannot be read or has no row. `color`
// receives the colour of one row, a rise, a fall or no change, and is left as passed when a
// value is 0 or below.
QString CalculateDeltaIndex(const QString& indexLocalName, long& color, const Context& ctx);

// A blank, the application title, " Chart Analysis  ", then the line.
QString ChartWindowCaption(const QString& applicationTitle, const QString& deltaIndexText);

}  // namespace marketdata
