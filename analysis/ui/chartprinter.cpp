/*
 * Hands out the page device a chart prints on. An installed opener, if any, takes precedence over
 * the default printer.
 */
#include "chartprinter.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace chartprinter {

namespace {
Opener& installed() {
  static Opener opener;
  return opener;
}
}  // namespace

std::unique_ptr<QPagedPaintDevice> OpenPrinter(QString* error) {
  // The installed opener's result, including nullptr and its error text, is returned unchanged.
  if (installed()) return installed()(error);
  const QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (info.isNull()) {
    if (error) *error = QStringLiteral("There is no printer.");
    return nullptr;
  }
  return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
}

Opener SetOpener(Opener opener) {
  std::swap(installed(), opener);
  return opener;
}

}  // namespace chartprinter
