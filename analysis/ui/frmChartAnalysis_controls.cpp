// The chart window around its chart: loading from the main window's tab, the saved options,
// the securities combo box with Previous and Next, the series and indicator boxes, zoom,
// printing, GIF export, the values of a clicked bar and closing.
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPagedPaintDevice>
#include <QPushButton>
#include <QShortcut>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

#include "analysis/chart/chartcontrol.h"
#include "analysis/ui/chartdesign.h"
#include "analysis/ui/chartprinter.h"
#include "analysis/ui/frmChartAnalysis.h"
#include "analysis/ui/updown.h"
#include "button/kwbutton.h"
#include "core/globals.h"
#include "marketdata/deltaindex.h"
#include "platform/desktop.h"
#include "platform/events.h"
#include "platform/format.h"
#include "platform/msgbox.h"
#include "platform/registry.h"

using platform::MsgBox;
using namespace chartdesign;

namespace {

// A saved box: its setting under the program's root, in the order the options are written.
struct BoxOption {
  // The setting's path, appended to the program's registry root; InitialChartMenu reads it and
  // SaveChartSettings writes the box's tick under it.
  const char* name;
  // A pointer to a member, so one table both restores and saves every box without naming each box
  // twice.
  QCheckBox* frmChartAnalysis::*box;
};
// The "Avg Price" setting holds chkSMA60's tick; the other rows pair a setting with the box of the
// same name.
constexpr BoxOption kBoxOptions[] = {
    {"Chart\\Ticker", &frmChartAnalysis::chkTicker},
    {"Chart\\Close Price", &frmChartAnalysis::chkClosePrice},
    {"Chart\\Avg Price", &frmChartAnalysis::chkSMA60},
    {"Chart\\SMA 10 Days", &frmChartAnalysis::chkSMA10},
    {"Chart\\SMA 25 Days", &frmChartAnalysis::chkSMA25},
    {"Chart\\SMA 50 Days", &frmChartAnalysis::chkSMA50},
    {"Chart\\SMA 120 Days", &frmChartAnalysis::chkSMA120},
    {"Chart\\SMA 180 Days", &frmChartAnalysis::chkSMA180},
    {"Chart\\Marker", &frmChartAnalysis::chkMarker},
    {"Chart\\SET Index", &frmChartAnalysis::chkSET},
    {"Chart\\RSI", &frmChartAnalysis::chkRSI},
    {"Chart\\MACD", &frmChartAnalysis::chkMACD},
};
// Holds the combo box's text as shown on close, which may be a typed name that is not in the list.
const QString kSecuritiesOption = QStringLiteral("Chart\\Securities");
// Holds lblRSIDay's text; when it is missing or empty, InitialChartMenu falls back to 14.
const QString kRsiDayOption = QStringLiteral("Chart\\RSI Day");

// The series a series box shows or hides.
struct BoxSeries {
  // The box whose tick drives the series below.
  QCheckBox* frmChartAnalysis::*box;
  // Chart series numbers passed to teeChart->Series(n); one box may drive several of them.
  std::vector<int> series;
};
// chkTicker switches the eight series 6 to 13 together and chkMarker switches two; chkSET, chkRSI
// and chkMACD are not here because they go through indicatorClick.
const BoxSeries kBoxSeries[] = {
    {&frmChartAnalysis::chkSMA10, {kSma10}},
    {&frmChartAnalysis::chkSMA25, {kSma25}},
    {&frmChartAnalysis::chkSMA50, {kSma50}},
    {&frmChartAnalysis::chkSMA60, {kSma60}},
    {&frmChartAnalysis::chkSMA120, {kSma120}},
    {&frmChartAnalysis::chkSMA180, {kSma180}},
    {&frmChartAnalysis::chkClosePrice, {kClosePrice}},
    {&frmChartAnalysis::chkTicker, {6, 7, 8, 9, 10, 11, 12, 13}},
    {&frmChartAnalysis::chkMarker, {kMarkerStrength, kMarkerWeak}},
};

// Every option lives under gstrRegistryRoot, so names here are relative paths such as
// "Chart\\RSI".
QString ReadOption(const QString& name) { return mdlGlobal::RegReadString(mdlGlobal::gstrRegistryRoot + name, false); }
// Returns false when the write fails, so SaveChartSettings can gather every failure into one
// message.
bool WriteOption(const QString& name, const QString& value) {
  return mdlGlobal::RegWriteString(mdlGlobal::gstrRegistryRoot + name, value, false);
}

// A box's saved number: 0 unticked, 1 ticked; anything else (missing, not a number, another
// number) leaves the box as it is.
void RestoreBox(QCheckBox* box, const QString& value) {
  // Text that IsNumeric rejects never reaches the conversion below.
  if (!platform::IsNumeric(value)) return;
  bool ok = false;
  // Commas are removed and the value is rounded to the nearest whole number: "1,000" becomes 1000
  // and leaves the box alone, while "0.6" becomes 1 and ticks it.
  const double number = std::nearbyint(QString(value).remove(QLatin1Char(',')).trimmed().toDouble(&ok));
  if (!ok) return;
  if (number == 0) box->setChecked(false);
  if (number == 1) box->setChecked(true);
}

// The software title, used as the caption of every message box and in the window title.
const QString& Title() { return mdlGlobal::gstrSoftwareTitle; }

}  // namespace

// Wires each button to its handler; Escape clicks cmdForCancel, which closes the window like
// cmdClose does.
void frmChartAnalysis::buildControls() {
  connect(cmdRefresh, &KwButton::Click, this, &frmChartAnalysis::cmdRefresh_Click);
  connect(cmdLastSecurities, &KwButton::Click, this, &frmChartAnalysis::cmdLastSecurities_Click);
  connect(cmdNextSecurities, &KwButton::Click, this, &frmChartAnalysis::cmdNextSecurities_Click);
  connect(cmdZoomIn, &KwButton::Click, this, &frmChartAnalysis::cmdZoomIn_Click);
  connect(cmdZoomOut, &KwButton::Click, this, &frmChartAnalysis::cmdZoomOut_Click);
  connect(cmdReset, &KwButton::Click, this, &frmChartAnalysis::cmdReset_Click);
  connect(cmdPrint, &KwButton::Click, this, &frmChartAnalysis::cmdPrint_Click);
  connect(cmdImgExport, &KwButton::Click, this, &frmChartAnalysis::cmdImgExport_Click);
  connect(cmdClose, &KwButton::Click, this, &frmChartAnalysis::cmdClose_Click);
  connect(cmdForCancel, &QPushButton::clicked, this, &frmChartAnalysis::cmdForCancel_Click);
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, cmdForCancel, &QPushButton::click);

  // Enter in the combo box draws the name typed or chosen; choosing from the list does not.
  connect(cboSelectSecurities->lineEdit(), &QLineEdit::returnPressed, this, &frmChartAnalysis::cmdRefresh_Click);

  // A box's Click runs whenever its tick changes, also when the program changes it.
  for (const BoxSeries& row : kBoxSeries) {
    // Dereferences the member pointer to get this window's box.
    QCheckBox* box = this->*row.box;
    // The lambda captures the box, so the one handler chkSeries_Click can find the box's row in
    // kBoxSeries.
    connect(box, &QCheckBox::toggled, this, [this, box] { chkSeries_Click(box); });
  }
  connect(chkSET, &QCheckBox::toggled, this, &frmChartAnalysis::chkSET_Click);
  connect(chkRSI, &QCheckBox::toggled, this, &frmChartAnalysis::chkRSI_Click);
  connect(chkMACD, &QCheckBox::toggled, this, &frmChartAnalysis::chkMACD_Click);

  connect(teeChart, &chart::ChartControl::OnClickSeries, this, &frmChartAnalysis::teeChart_OnClickSeries);
  connect(teeChart, &chart::ChartControl::OnScroll, this, &frmChartAnalysis::teeChart_OnScroll);
  // Labels send no click signal, so eventFilter below turns a mouse release on this label into
  // lblChartErrorMessage1_Click.
  lblChartErrorMessage1->installEventFilter(this);
}

// ---------------------------------------------------------------------------------------
// Loading and the saved options

void frmChartAnalysis::Form_Load() {
  // While this is set, toggled signals from restoring the boxes are ignored by chkSeries_Click and
  // indicatorClick, and this also covers the first chart drawn inside LoadSecuritiesCombo.
  mIsLoading = true;
  setCursor(Qt::WaitCursor);
  // The boxes are restored before LoadSecuritiesCombo draws, so the first chart sees the saved
  // ticks.
  InitialChartMenu();
  LoadSecuritiesCombo();
  mIsLoading = false;
  unsetCursor();
}

void frmChartAnalysis::InitialChartMenu() {
  // The saved name is used only when no finder row was selected on the main window.
  if (mSource.finderSelected < 0) {
    QString name = ReadOption(kSecuritiesOption);
    if (name.isEmpty()) name = cboSelectSecurities->itemText(0);
    setSecurityText(name);
  }
  // A box with no valid saved value keeps the tick it already has.
  for (const BoxOption& option : kBoxOptions) RestoreBox(this->*option.box, ReadOption(QLatin1String(option.name)));
  lblRSIDay->setText(ReadOption(kRsiDayOption));
  if (lblRSIDay->text().isEmpty()) lblRSIDay->setText(QStringLiteral("14"));
  // The caption carries the delta index text unless the main window showed the not-available text.
  if (mSource.deltaIndexText != marketdata::DeltaIndexNotAvailableText())
    setWindowTitle(marketdata::ChartWindowCaption(Title(), mSource.deltaIndexText));
  else
    setWindowTitle(QLatin1Char(' ') + Title() + QStringLiteral(" Chart Analysis"));
}

void frmChartAnalysis::LoadSecuritiesCombo() {
  // The edit text is emptied as well, so a name typed earlier does not survive the reload.
  cboSelectSecurities->clear();
  cboSelectSecurities->setEditText(QString());
  const ChartSecurities offered = OfferedSecurities(mSource);
  cboSelectSecurities->addItems(offered.names);
  // Without a chosen name the text stays empty, as the box was emptied.
  setSecurityText(offered.text.value_or(QString()));
  // Pending events are processed before the first chart is drawn.
  platform::DoEvents();
  // Draws the chart for the name just chosen.
  cmdRefresh_Click();
}

void frmChartAnalysis::SaveChartSettings() {
  // Every write is tried even after one fails, and a single message reports any failure.
  bool written = WriteOption(kSecuritiesOption, cboSelectSecurities->currentText());
  for (const BoxOption& option : kBoxOptions) {
    if (!WriteOption(QLatin1String(option.name),
                     (this->*option.box)->isChecked() ? QStringLiteral("1") : QStringLiteral("0")))
      written = false;
  }
  if (!WriteOption(kRsiDayOption, lblRSIDay->text())) written = false;
  // One message at most, however many writes failed.
  if (!written) MsgBox(QStringLiteral("Error write data to registry file!"), platform::vbExclamation, Title());
}

// Every way of closing (cmdClose, Escape, the window frame) comes here, so the options are saved
// on each close; the close is accepted even when saving fails.
void frmChartAnalysis::closeEvent(QCloseEvent* event) {
  SaveChartSettings();
  event->accept();
}

void frmChartAnalysis::cmdClose_Click() { close(); }
void frmChartAnalysis::cmdForCancel_Click() { close(); }

// ---------------------------------------------------------------------------------------
// Securities

void frmChartAnalysis::setSecurityText(const QString& name) {
  // An exact, case-sensitive match; an empty name skips the search and is treated as unknown.
  const int row =
      name.isEmpty() ? -1 : cboSelectSecurities->findText(name, Qt::MatchFixedString | Qt::MatchCaseSensitive);
  if (row >= 0) {
    cboSelectSecurities->setCurrentIndex(row);
    return;
  }
  // A name that is not in the list clears the selection first, because setting the index to -1
  // empties the edit text, and only then shows the name as typed text.
  cboSelectSecurities->setCurrentIndex(-1);
  cboSelectSecurities->setEditText(name);
}

// Returns the row whose text is shown, or -1 when the shown text is in no row.
int frmChartAnalysis::selectedSecurity() const {
  const QString text = cboSelectSecurities->currentText();
  const int current = cboSelectSecurities->currentIndex();
  // The current row is preferred when its text still matches, so a name typed over it falls
  // through to a search.
  if (current >= 0 && cboSelectSecurities->itemText(current) == text) return current;
  return cboSelectSecurities->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
}

void frmChartAnalysis::cmdRefresh_Click() {
  setCursor(Qt::WaitCursor);
  PlotChart();
  unsetCursor();
}

// Wraps around: with 5 names, row 0 goes to 4, and a name that is not in the list (-1) also goes
// to 4.
void frmChartAnalysis::cmdLastSecurities_Click() {
  const int count = cboSelectSecurities->count();
  if (count == 0) return;
  const int selected = selectedSecurity();
  // Other rows step back by one, e.g. 3 goes to 2.
  cboSelectSecurities->setCurrentIndex(selected > 0 ? selected - 1 : count - 1);
  cmdRefresh_Click();
}

void frmChartAnalysis::cmdNextSecurities_Click() {
  const int count = cboSelectSecurities->count();
  if (count == 0) return;
  const int selected = selectedSecurity();
  // With 5 names, row 4 goes to 0, a name that is not in the list (-1) goes to 0, and row 1 goes
  // to 2.
  cboSelectSecurities->setCurrentIndex(selected >= 0 && selected < count - 1 ? selected + 1 : 0);
  cmdRefresh_Click();
}

// ---------------------------------------------------------------------------------------
// Series and indicator boxes

void frmChartAnalysis::chkSeries_Click(QCheckBox* box) {
  // While loading, the series are left as PlotChart sets them.
  if (mIsLoading) return;
  for (const BoxSeries& row : kBoxSeries) {
    if (this->*row.box != box) continue;
    // Every series of the row follows the box's tick.
    for (int n : row.series) teeChart->Series(n).setActive(box->isChecked());
  }
}

// Shared by the three indicator boxes: a tick shows that indicator's panel, while an untick leaves
// the panel but still makes the name current.
void frmChartAnalysis::indicatorClick(QCheckBox* box, const QString& name) {
  if (mIsLoading) return;
  if (box->isChecked()) ShowIndicatorPanel(name);
  mstrCurrentIndicator = name;
  // Marks that an indicator box has been used at least once; chkSET_MouseMove depends on this.
  mIsIndicatorClicked = true;
}

void frmChartAnalysis::chkSET_Click() { indicatorClick(chkSET, mdlGlobal::gstrIndexName); }
void frmChartAnalysis::chkRSI_Click() { indicatorClick(chkRSI, QStringLiteral("RSI")); }
void frmChartAnalysis::chkMACD_Click() { indicatorClick(chkMACD, QStringLiteral("MACD")); }

void frmChartAnalysis::chkRSI_MouseUp() {
  // When RSI is already the current indicator, the box is ticked again; through toggled this runs
  // chkRSI_Click and shows the RSI panel.
  if (mstrCurrentIndicator == QLatin1String("RSI")) chkRSI->setChecked(true);
}

void frmChartAnalysis::chkMACD_MouseUp() {
  // Same as for RSI: re-ticking runs chkMACD_Click through toggled and shows the MACD panel.
  if (mstrCurrentIndicator == QLatin1String("MACD")) chkMACD->setChecked(true);
}

void frmChartAnalysis::chkSET_MouseMove() {
  // Only once an indicator box was clicked: without an index the index's name is "", the
  // same as no indicator yet, and merely passing over the box would switch the panel.
  if (mIsIndicatorClicked && mstrCurrentIndicator == mdlGlobal::gstrIndexName) chkSET->setChecked(true);
}

// ---------------------------------------------------------------------------------------
// Zoom, printing, export

void frmChartAnalysis::cmdZoomIn_Click() { teeChart->ZoomPercent(105); }

// Zooms out in steps of 95 percent, the opposite of the 105 percent step used for zooming in.
void frmChartAnalysis::cmdZoomOut_Click() {
  teeChart->ZoomPercent(95);
  platform::DoEvents();
}

// Goes back to the view before any zoom.
void frmChartAnalysis::cmdReset_Click() { teeChart->UndoZoom(); }

void frmChartAnalysis::cmdPrint_Click() {
  // An empty candle series means no chart has been drawn yet.
  if (teeChart->Series(kCandle).Count() == 0) {
    MsgBox(QStringLiteral("Chart is empty! There is nothing to print. "), platform::vbExclamation, Title());
    return;
  }
  if (MsgBox(QStringLiteral("Please confirm to print chart. "), platform::vbOKCancel | platform::vbQuestion, Title()) !=
      platform::vbOK)
    return;
  // Margins and detail are set before the printer is opened, so they apply to this print.
  teeChart->setPrinterMargins(5, 5, 5, 5);
  teeChart->setPrinterDetail(100);
  QString error;
  bool printed = false;
  // A null printer means it could not be opened, and its reason is left in error for the message
  // below.
  if (std::unique_ptr<QPagedPaintDevice> printer = chartprinter::OpenPrinter(&error)) {
    // Chart pages are printed in landscape.
    printer->setPageOrientation(QPageLayout::Landscape);
    printed = teeChart->PrintTo(printer.get(), &error);
  }
  // Success is reported only when the chart went to the printer.
  if (!printed) {
    MsgBox(error, platform::vbExclamation, Title());
    return;
  }
  MsgBox(QStringLiteral("Chart has been printed. "), platform::vbInformation, Title());
}

void frmChartAnalysis::cmdImgExport_Click() {
  // The same empty check as printing, using the candle series.
  if (teeChart->Series(kCandle).Count() == 0) {
    MsgBox(QStringLiteral("Chart is empty! There is nothing to export. "), platform::vbExclamation, Title());
    return;
  }
  platform::FileDialogRequest request;
  request.mode = platform::FileDialogMode::Save;
  request.title = QStringLiteral("Chart Export");
  request.filter = QStringLiteral("GIF image file (*.gif)");
  // Suggests a file named after the shown security in the current folder, e.g. "ABC.gif".
  request.directory =
      QDir::currentPath() + QLatin1Char('/') + cboSelectSecurities->currentText() + QStringLiteral(".gif");
  // The overwrite question is the window's own, asked once below.
  request.confirmOverwrite = false;
  const platform::FileDialogResult chosen = platform::ShowFileDialog(this, request);
  if (chosen.failed()) {
    MsgBox(chosen.error + QLatin1Char('!'), platform::vbExclamation, Title());
    return;
  }
  const QString path = chosen.path;
  // An empty path (the dialog was cancelled) or one that still has a wildcard ends the export with
  // no message.
  if (path.isEmpty() || path.contains(QLatin1Char('*'))) return;
  // An existing file is overwritten only after OK.
  if (QFileInfo::exists(path) && MsgBox(QStringLiteral("File is existing, would you like to overwrite it?."),
                                        platform::vbOKCancel | platform::vbExclamation, Title()) != platform::vbOK)
    return;
  teeChart->setGifOptions(0, 0, 2);
  QString error;
  // On failure the error text is shown with '!' appended.
  if (!teeChart->SaveToGif(path, &error)) {
    MsgBox(error + QLatin1Char('!'), platform::vbExclamation, Title());
    return;
  }
  MsgBox(QStringLiteral("Chart has been exported. "), platform::vbInformation, Title());
}

// ---------------------------------------------------------------------------------------
// Point details, scrolling, the warning label

void frmChartAnalysis::teeChart_OnClickSeries(int series, int valueIndex, int button, int shift, int x, int y) {
  Q_UNUSED(shift);
  Q_UNUSED(x);
  Q_UNUSED(y);
  // Other buttons return here, before CancelMouse is reached.
  if (button != 1) return;
  // The bar is the one the point stands on: label, marker and level series hold fewer or other
  // points than there are bars, so a point's index in its series is no bar number.
  const double at = teeChart->Series(series).XValue(valueIndex);
  const int bars = teeChart->Series(kCandle).Count();
  // Only whole X values from 1 to the candle count match a bar: with 250 bars, X 3.0 opens bar 3,
  // while 2.5, 0 and 251 show nothing.
  if (at == std::floor(at) && at >= 1 && at <= bars) {
    // Bars count from 1 on the X axis, but the point arrays are indexed from 0, so X 3.0 reads
    // element 2.
    const std::size_t bar = std::size_t(at) - 1;
    const QString crlf = QStringLiteral("\r\n");
    const QString dashes(45, QLatin1Char('-'));
    const QString price = QStringLiteral("#,###.00");
    // A volume of 0 is shown as "N/A" rather than "0".
    const long volume = mlngPointVolume[bar];
    const QString text =
        QStringLiteral("Price at \t") + AsOfText(mdtPointDate[bar]) + crlf + dashes + crlf + QStringLiteral("Open\t") +
        platform::Format(mdblPointOpen[bar], price) + crlf + QStringLiteral("Close\t") +
        platform::Format(mdblPointClose[bar], price) + crlf + QStringLiteral("Low\t") +
        platform::Format(mdblPointLow[bar], price) + crlf + QStringLiteral("High\t") +
        platform::Format(mdblPointHigh[bar], price) + crlf + QStringLiteral("Volume\t") +
        (volume == 0 ? QStringLiteral("N/A") : platform::Format(double(volume), QStringLiteral("#,###"))) + crlf +
        dashes + crlf;
    MsgBox(text, platform::vbInformation, Title() + QStringLiteral("    "));
  }
  // Called after every button-1 click, including one on a point that matched no bar.
  teeChart->CancelMouse();
}

// Scrolling removes the tooltip, including the scroll hint that frmMain sets on its first chart
// window.
void frmChartAnalysis::teeChart_OnScroll() { teeChart->setToolTip(QString()); }

// A click hides the warning label until something shows it again.
void frmChartAnalysis::lblChartErrorMessage1_Click() { lblChartErrorMessage1->setVisible(false); }

bool frmChartAnalysis::eventFilter(QObject* watched, QEvent* event) {
  // The event is passed on rather than consumed, so the label still handles it in the usual way.
  if (watched == lblChartErrorMessage1 && event->type() == QEvent::MouseButtonRelease) lblChartErrorMessage1_Click();
  return QWidget::eventFilter(watched, event);
}
