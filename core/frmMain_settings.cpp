// The main window's settings: read once at start-up, written back when the program is left.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>

#include "button/kwbutton.h"
#include "core/frmMain.h"
#include "core/globals.h"
#include "core/startup.h"
#include "marketdata/hosts.h"
#include "platform/clock.h"
#include "platform/format.h"
#include "platform/msgbox.h"
#include "platform/ole.h"
#include "platform/registry.h"

using platform::MsgBox;

namespace {

QString Read(const QString& name) { return mdlGlobal::RegReadString(mdlGlobal::gstrRegistryRoot + name, false); }

QString ReadOr(const QString& name, const QString& fallback) {
  const QString v = Read(name);
  return v.isEmpty() ? fallback : v;
}

// Applies a saved check box value ("0" or "1"). A text that is no such value is an error that
// ends the settings load, as a bad value assigned to the box would.
bool ApplyCheck(QCheckBox* box, const QString& text, QString* error) {
  const std::optional<qint64> whole = platform::WholeNumberOf(text);
  if (!whole) {
    *error = QStringLiteral("Type mismatch");
    return false;
  }
  const qint64 v = *whole;
  if (v != 0 && v != 1) {
    *error = QStringLiteral("Invalid property value");
    return false;
  }
  box->setChecked(v == 1);
  return true;
}

QString CheckText(const QCheckBox* box) { return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); }

// The date and time text of the schedule, in a form the settings load reads back.
const QString kScheduleFormat = QStringLiteral("dd-mmm-yyyy hh:mm:ss AM/PM");

}  // namespace

void frmMain::LoadSettings() {
  QString error;
  auto fail = [&](const QString& description) {
    MsgBox(description, platform::vbCritical, mdlGlobal::gstrSoftwareTitle);
  };

  mstrWindowCaption = QStringLiteral(" Vantrel");
  lblSoftwareInfo[0]->setText(mdlGlobal::VersionLine());
  lblSoftwareInfo[1]->setText(QStringLiteral("A Stock Trading Tools"));

  // Tabs: the calculator tab only with the "/SPREAD" switch; else the saved tab, never tab 0.
  QString lastTab = Read(QStringLiteral("Main\\Last Tab"));
  if (mdlGlobal::Command().toUpper() == QStringLiteral("/SPREAD")) {
    ssTabMainMenu->setTabVisible(0, true);
    ClearTradeTicker();
  } else {
    ssTabMainMenu->setTabVisible(0, false);
    if (lastTab.isEmpty() || lastTab == QStringLiteral("0")) lastTab = QStringLiteral("1");
  }
  if (!lastTab.isEmpty()) {
    const std::optional<qint64> tab = platform::WholeNumberOf(lastTab);
    if (!tab) return fail(QStringLiteral("Type mismatch"));
    if (*tab < 0 || *tab >= ssTabMainMenu->count()) return fail(QStringLiteral("Invalid property value"));
    ssTabMainMenu->setCurrentIndex(int(*tab));
    if (lastTab == QStringLiteral("4")) cmdSwitchMainFavorites->setVisible(false);
  } else {
    ssTabMainMenu->setCurrentIndex(1);
  }

  // Trade calculator inputs.
  txtStockCode->setText(Read(QStringLiteral("Margin\\Securities")));
  txtIniQty->setText(ReadOr(QStringLiteral("Margin\\Initial Units Quantity"), QStringLiteral("0")));
  txtPrice->setText(ReadOr(QStringLiteral("Margin\\Price"), QStringLiteral("0.00")));
  cboDivBy->setCurrentText(ReadOr(QStringLiteral("Margin\\Divide By"), QStringLiteral("  1")));
  txtComm->setText(ReadOr(QStringLiteral("Margin\\Commission"), QStringLiteral("0.21")));
  txtVAT->setText(ReadOr(QStringLiteral("Margin\\VAT"), QStringLiteral("7.0")));
  txtMinComm->setText(ReadOr(QStringLiteral("Margin\\Minimum Commission"), QStringLiteral("50")));
  txtBudget->setText(ReadOr(QStringLiteral("Margin\\Budget"), QStringLiteral("0.00")));
  txtPriceMaxBuy->setText(ReadOr(QStringLiteral("Margin\\Price Max Buy"), QStringLiteral("0.00")));
  CalcQtyToTrade();
  CalcMaxUnitsToBuy();

  // Stock list path.
  const QString listPath = ReadOr(QStringLiteral("Yahoo\\Working Folder"), QApplication::applicationDirPath());
  lblYahooDataFolder->setText(listPath);
  lblYahooDataFolder->setToolTip(listPath);

  // Panel check boxes, each only when saved.
  const std::pair<const char*, QCheckBox*> checks[] = {
      {"Yahoo\\Enabled Schedule", chkEnableSchedule}, {"Yahoo\\Hi-Speed Mode", chkHiSpeedMode},
      {"Yahoo\\Save To Text", chkSaveToText},         {"Yahoo\\Append Mode", chkAppendMode},
      {"Yahoo\\Hide Zero Level", chkHideZeroLevel}};
  for (const auto& [name, box] : checks) {
    const QString v = Read(QString::fromLatin1(name));
    if (!v.isEmpty() && !ApplyCheck(box, v, &error)) return fail(error);
  }

  cboMinVolume->setCurrentText(ReadOr(QStringLiteral("Yahoo\\Min Volume"), QStringLiteral("0")));
  const QString schedule = Read(QStringLiteral("Yahoo\\Time Schedule"));
  if (schedule.isEmpty()) {
    dtpSchedule->setDateTime(platform::Now());
  } else {
    const QDateTime when = platform::ParseDate(schedule);
    if (!when.isValid()) return fail(QStringLiteral("Type mismatch"));
    dtpSchedule->setDateTime(when);
  }
  cboEveryMinute->setCurrentText(ReadOr(QStringLiteral("Yahoo\\Every"), QStringLiteral("0 Min.")));

  // The stock list, its index check and the portfolio.
  if (QFileInfo(listPath).isFile()) {
    LoadStockList(listPath);
    CheckIndexEntry();
  } else {
    lblYahooDataFolder->setText(QString());
  }

  // History hosts.
  cboHostList->clear();
  cboHostList->addItems(marketdata::HistoryHosts());
  const QString host = Read(QStringLiteral("Yahoo\\Host"));
  const int hostIndex = host.isEmpty() ? 0 : cboHostList->findText(host);
  cboHostList->setCurrentIndex(hostIndex < 0 ? 0 : hostIndex);
  cboHostList->setToolTip(QLatin1Char(' ') + cboHostList->currentText() + QLatin1Char(' '));
}

void frmMain::SaveSettings() {
  bool failed = false;
  auto write = [&](const char* name, const QString& value) {
    if (!mdlGlobal::RegWriteString(mdlGlobal::gstrRegistryRoot + QString::fromLatin1(name), value, false))
      failed = true;
  };
  // Twips as the text of a single-precision number: up to seven significant digits.
  auto twipsText = [](int pixels) { return QString::number(double(float(platform::PixelsToTwips(pixels))), 'g', 7); };
  write("Start Position\\X", twipsText(pos().x()));
  write("Start Position\\Y", twipsText(pos().y()));

  write("Margin\\Securities", txtStockCode->text());
  write("Margin\\Price", txtPrice->text());
  write("Margin\\Initial Units Quantity", txtIniQty->text());
  write("Margin\\Divide By", cboDivBy->currentText());
  write("Margin\\Commission", txtComm->text());
  write("Margin\\VAT", txtVAT->text());
  write("Margin\\Minimum Commission", txtMinComm->text());
  write("Margin\\Budget", txtBudget->text());
  write("Margin\\Price Max Buy", txtPriceMaxBuy->text());

  // Always the main list's path: the favorites list is shown only when going back to the main
  // list failed (its file is gone), and the next start must not take the favorites for it.
  write("Yahoo\\Working Folder", mIsFavoritesList ? mstrWorkingPath : lblYahooDataFolder->text());
  write("Yahoo\\Time Schedule", platform::FormatDate(dtpSchedule->dateTime(), kScheduleFormat));
  write("Yahoo\\Every", cboEveryMinute->currentText());
  write("Yahoo\\Enabled Schedule", CheckText(chkEnableSchedule));
  write("Yahoo\\Hi-Speed Mode", CheckText(chkHiSpeedMode));

  write("Main\\Last Tab", QString::number(ssTabMainMenu->currentIndex()));

  write("Yahoo\\Save To Text", CheckText(chkSaveToText));
  write("Yahoo\\Append Mode", CheckText(chkAppendMode));
  write("Yahoo\\Hide Zero Level", CheckText(chkHideZeroLevel));
  write("Yahoo\\Min Volume", cboMinVolume->currentText());
  write("Yahoo\\Host", cboHostList->currentText());

  if (failed)
    MsgBox(QStringLiteral("Error write data to registry file or Yahoo stock list file! "), platform::vbExclamation,
           mdlGlobal::gstrSoftwareTitle);
}
