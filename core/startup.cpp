/*
 * Start-up rules that need no window: window placement from saved texts, time-zone hours from a
 * bias, the finder's weekday date, the command line with a test override in gCommandOverride, a
 * progress caption and a version line.
 */
#include "startup.h"

#include <QCoreApplication>
#include <QStringList>
#include <QVersionNumber>

#include "core/globals.h"
#include "platform/format.h"

namespace mdlGlobal {

namespace {
// When set, Command returns this text instead of the real arguments; SetCommand(std::nullopt)
// clears it.
std::optional<QString> gCommandOverride;
}

QPoint PlaceWindow(const QString& SavedX, const QString& SavedY, int ScreenWidth, int ScreenHeight,
                   int WindowWidth, int WindowHeight) {
  // A saved value beyond any whole number ("1e300") counts as not numeric.
  auto whole = [](const QString& text) {
    // Commas are removed before conversion, so "1,200" gives 1200.
    return platform::IsNumeric(text) ? platform::ToWholeNumber(platform::Val(QString(text).remove(QLatin1Char(','))))
                                     : std::nullopt;
  };
  const std::optional<qint64> x = whole(SavedX);
  const std::optional<qint64> y = whole(SavedY);
  // Integer halves: screen 15360 and window 9000 give 7680 - 4500 = 3180.
  if (!x || !y) return QPoint(ScreenWidth / 2 - WindowWidth / 2, ScreenHeight / 2 - WindowHeight / 2);
  auto clamp = [](qint64 v, int screen, int window) {
    if (v < 0) v = 0;
    // A window wider than the screen makes this limit negative: screen 1000 and window 1200 put
    // the window at -200.
    if (v > qint64(screen) - window) v = qint64(screen) - window;
    return int(v);
  };
  return QPoint(clamp(*x, ScreenWidth, WindowWidth), clamp(*y, ScreenHeight, WindowHeight));
}

// 90 minutes is 1.5 and gives 2; 150 minutes is 2.5 and also gives 2.
long TimeZoneHours(long BiasMinutes) { return long(platform::RoundHalfEven(double(BiasMinutes) / 60.0)); }

QDate FinderLastDate(const QDate& Today) {
  switch (Today.dayOfWeek()) {
    case Qt::Saturday:
      return Today.addDays(-1);
    case Qt::Sunday:
      return Today.addDays(-2);
    default:
      return Today;
  }
}

QString Command() {
  if (gCommandOverride) return *gCommandOverride;
  QStringList args = QCoreApplication::arguments();
  // The first argument is the program itself and is dropped.
  if (!args.isEmpty()) args.removeFirst();
  return args.join(QLatin1Char(' '));
}

void SetCommand(std::optional<QString> CommandLine) { gCommandOverride = std::move(CommandLine); }

QString ProgressCaption(const QString& Status, const QString& Status1) {
  QString symbol;
  const int open = Status.indexOf(QLatin1Char('('));
  if (open >= 0) {
    // The ")" is searched after the "("; without one the symbol is empty and the caption starts
    // with " is ".
    const int close = Status.indexOf(QLatin1Char(')'), open + 1);
    if (close > open) symbol = Status.mid(open + 1, close - open - 1);
  }
  return symbol + QStringLiteral(" is ") + QString(Status1).remove(QLatin1Char('.')).trimmed() +
         QStringLiteral("...");
}

QString VersionLine() {
  // Missing parts read as 0: version "2.1" gives "2.1.0".
  const QVersionNumber v = QVersionNumber::fromString(QCoreApplication::applicationVersion());
  return gstrSoftwareTitle + QStringLiteral(" Ver. ") + QString::number(v.majorVersion()) + QLatin1Char('.') +
         QString::number(v.minorVersion()) + QLatin1Char('.') + QString::number(v.microVersion());
}

}  // namespace mdlGlobal
