/*
 * Wraps DownloadSecurity for a download outside a run. It checks the data folder and the local
 * name, makes sure "$Temp$" exists, and turns the failing stage into a message. Message boxes of
 * the steps are taken over by a copy of the context and added to that message, one per line.
 */
#include "marketdata/singledownload.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include "marketdata/fetch.h"
#include "marketdata/pricedb.h"
#include "marketdata/securitydownload.h"
#include "marketdata/tempfolders.h"
#include "platform/localname.h"
#include "platform/msgbox.h"

namespace marketdata {

namespace {

using Outcome = SingleDownloadResult::Outcome;

SingleDownloadResult Result(Outcome outcome, const QString& message) { return {outcome, message}; }

}  // namespace

SingleDownloadResult DownloadSingleSecurity(const QString& symbol, const QString& localName, const QString& hostChoice,
                                            const Context& ctx) {
  const QString trimmed = symbol.trimmed();
  if (ctx.workingFolder.isEmpty()) return Result(Outcome::Error, NoDataFolderText());
  if (!platform::IsSafeLocalName(localName) || localName.isEmpty())
    return Result(Outcome::Error, UnsafeLocalNameText(localName));

  // The steps' messages are gathered, so that the caller shows one box for the whole download.
  QStringList messages;
  Context steps = ctx;
  // Each prompt is kept, and the request's default answer is returned at once. No box appears, and
  // the step goes on as if the default had been chosen.
  steps.msgBox = [&messages](const QString& prompt, int style) {
    messages << prompt.trimmed();
    return platform::MsgBoxRequest{prompt, style, QString()}.defaultResult();
  };
  // messages is captured by reference, so the text holds every prompt gathered up to the call:
  // "Download of '<symbol>' failed: Data Download Error", then each prompt on its own line.
  auto failed = [&](const QString& step) {
    QString text = QStringLiteral("Download of '") + trimmed + QStringLiteral("' failed: ") + step;
    for (const QString& m : messages) text += QLatin1Char('\n') + m;
    return Result(Outcome::Failed, text);
  };

  const QString urlTemplate = HistoryUrlTemplate(hostChoice);
  const QDir data(ctx.workingFolder);
  const QString tempFolder = data.filePath(QLatin1String(kSingleDownloadFolderName));
  // An existing folder is reused and only a missing one is created. Failing to create it gives
  // Error, not Failed.
  if (!QFileInfo(tempFolder).isDir() && !data.mkdir(QLatin1String(kSingleDownloadFolderName)))
    return Result(Outcome::Error, QStringLiteral("Can not create folder '") + tempFolder + QStringLiteral("'!.  "));

  const QString url = HistoryUrl(urlTemplate, trimmed, SymbolEscaping::SingleSecurity);
  switch (DownloadSecurity(url, trimmed, localName, tempFolder, steps).failed) {
    case SecurityStage::None:
      return Result(Outcome::Done, QString());
    case SecurityStage::Fetch:
      return failed(QStringLiteral("Unknown Yahoo Download Error."));
    case SecurityStage::Realtime:
      return failed(QStringLiteral("Data Download Error"));
    case SecurityStage::Creation:
      return failed(QStringLiteral("Unable create local database."));
    case SecurityStage::Import:
      break;
  }
  return failed(QStringLiteral("Unable import CSV data to database format."));
}

}  // namespace marketdata
