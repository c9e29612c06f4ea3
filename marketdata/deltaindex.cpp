/*
 * Builds the index status line from the two newest Yahoo rows of an index's price database:
 * buildLine reads them, formats value, volume and date, and works out the change, its percentage
 * and the colour. The main program's CalculateDeltaIndex wraps it with the not-available text and
 * light grey as fallbacks; the server variant returns an empty text and changes the caller's
 * colour only when a colour was chosen.
 */
#include "deltaindex.h"

#include <optional>

#include "marketdata/db.h"
#include "marketdata/pricedb.h"
#include "marketdata/queries.h"
#include "platform/format.h"

namespace marketdata {

namespace {

struct BuiltLine {
  QString text;
  std::optional<quint32> color;  // none: a value of 0 or below, nothing replaced
};

// Reads the two newest rows of the database of `localName` and builds the line headed by
// `name`; nothing when the database cannot be read or has no row.
std::optional<BuiltLine> buildLine(const QString& name, const QString& localName, const Context& ctx) {
  const QString path = StockDatabasePath(localName, ctx);
  if (path.isEmpty()) return std::nullopt;
  db::Connection conn;
  if (!conn.open(path, db::Connection::Mode::ReadOnly)) return std::nullopt;
  db::Recordset rs;
  // Newest first by Date, at most two rows: the first gives the latest value, the second the one
  // it is compared with.
  if (!rs.open(QStringLiteral("SELECT * FROM Yahoo ORDER BY [Date] DESC LIMIT 2;"), conn) || rs.eof())
    return std::nullopt;

  const QVariant date = rs.field(QStringLiteral("Date"));
  const QVariant volume = rs.field(QStringLiteral("Volume"));
  const QVariant latestValue = rs.field(QStringLiteral("Adj_Close"));
  // Date must come back as QDateTime, which needs a date-typed column holding text in the stored
  // form; otherwise no line is built.
  if (date.typeId() != QMetaType::QDateTime || !volume.isValid() || !latestValue.isValid()) return std::nullopt;
  const double latest = latestValue.toDouble();

  // name " Index: " value " Vol. " volume "?????, *****) as of " date, where "?????" is the
  // change and "*****" the percentage.
  const QString head = name + QStringLiteral(" Index: ") + platform::Format(latest, QStringLiteral("#,##0.00")) +
                       QStringLiteral(" Vol. ") + VolumeText(volume.toLongLong());
  const QString tail = QStringLiteral(") as of ") + QuoteDateText(date.toDateTime());
  QString change = QStringLiteral("?????");
  QString percent = QStringLiteral("*****");
  BuiltLine line;

  rs.moveNext();
  // With one row there is nothing to compare: the change text is dropped and the percentage keeps
  // its "*****" placeholder.
  if (rs.eof()) {
    change.clear();
    line.color = kDeltaIndexGrey;
  } else {
    const QVariant previousValue = rs.field(QStringLiteral("Adj_Close"));
    if (!previousValue.isValid()) return std::nullopt;
    const double previous = previousValue.toDouble();
    // When either value is 0 or below, both placeholders stay and color stays empty, which gives
    // light grey or leaves the caller's colour.
    if (latest > 0 && previous > 0) {
      if (latest > previous) {
        // A rise is measured against the latest value, a fall against the previous one.
        percent = QLatin1Char('+') + platform::Format(1 - previous / latest, QStringLiteral("0.00%"));
        change = QStringLiteral(" (+") + platform::Format(latest - previous, QStringLiteral("#,##0.00"));
        line.color = kDeltaIndexGreen;
      } else if (latest < previous) {
        percent = QLatin1Char('-') + platform::Format(1 - latest / previous, QStringLiteral("0.00%"));
        // latest - previous is negative here, so no sign is added before the number, unlike the
        // explicit "+" of a rise.
        change = QStringLiteral(" (") + platform::Format(latest - previous, QStringLiteral("#,##0.00"));
        line.color = kDeltaIndexRed;
      } else {
        percent = QStringLiteral("0.00%");
        change = QStringLiteral(" (0.00");
        line.color = kDeltaIndexGrey;
      }
    }
  }
  line.text = head + change + QStringLiteral(", ") + percent + tail;
  return line;
}

}  // namespace

QString DeltaIndexNotAvailableText() { return QStringLiteral("Index value is not available!."); }

DeltaIndexLine CalculateDeltaIndex(const Context& ctx) {
  DeltaIndexLine result;
  result.text = DeltaIndexNotAvailableText();
  const QString index = ctx.indexName;
  if (index.isEmpty()) return result;
  // The local name serves both as the line's heading and as the database's name.
  const auto line = buildLine(index, index, ctx);
  if (!line) return result;
  result.text = line->text;
  result.color = line->color.value_or(kDeltaIndexLightGrey);
  result.fromDatabase = true;
  return result;
}

QString CalculateDeltaIndex(const QString& indexLocalName, long& color, const Context& ctx) {
  const auto line = buildLine(indexLocalName, indexLocalName, ctx);
  if (!line) return QString();
  if (line->color) color = long(*line->color);
  return line->text;
}

QString ChartWindowCaption(const QString& applicationTitle, const QString& deltaIndexText) {
  return QLatin1Char(' ') + applicationTitle + QStringLiteral(" Chart Analysis  ") + deltaIndexText;
}

}  // namespace marketdata
