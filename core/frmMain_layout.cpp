// The main window's controls and their layout: five tabs, the status line and the two
// buttons below them, and the context menu. Each tab keeps a panel with room for the
// controls that its area adds.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QFontDatabase>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QGuiApplication>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

#include "button/kwbutton.h"
#include "core/frmMain.h"
#include "core/frmTitle.h"
#include "core/stocklistview.h"

namespace {

template <typename T>
T* named(T* w, const QString& name) {
  w->setObjectName(name);
  return w;
}

KwButton* makeButton(QWidget* parent, const char* name, const QString& caption, int widthPx = 132) {
  auto* b = named(new KwButton(parent), QString::fromLatin1(name));
  b->setCaption(caption);
  b->setFixedSize(widthPx, 27);
  return b;
}

QLabel* caption(const QString& text, QWidget* parent) { return new QLabel(text, parent); }

QFont fixedFont() { return QFontDatabase::systemFont(QFontDatabase::FixedFont); }

QGroupBox* group(const QString& title, QWidget* parent) {
  auto* g = new QGroupBox(title, parent);
  return g;
}

}  // namespace

void frmMain::buildWindow() {
  setObjectName(QStringLiteral("frmMain"));
  setMinimumSize(760, 540);
  // The designed size, made smaller on a small screen so that the whole window fits.
  QSize size(880, 620);
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect avail = screen->availableGeometry();
    size = size.boundedTo(QSize(avail.width() - 40, avail.height() - 60)).expandedTo(minimumSize());
  }
  resize(size);

  ssTabMainMenu = named(new QTabWidget(this), QStringLiteral("ssTabMainMenu"));
  ssTabMainMenu->setDocumentMode(false);
  ssTabMainMenu->addTab(buildCalculatorTab(), QStringLiteral("Spread Cal."));
  ssTabMainMenu->addTab(buildDownloadTab(), QStringLiteral("Yahoo D/L"));
  ssTabMainMenu->addTab(buildFinderTab(), QStringLiteral("Pattern Finder"));
  ssTabMainMenu->addTab(buildPortfolioTab(), QStringLiteral("Portfolio"));
  ssTabMainMenu->addTab(buildAboutTab(), QStringLiteral("About"));

  lblDeltaIndex = named(new QLabel(QStringLiteral("Index value is not available!."), this),
                        QStringLiteral("lblDeltaIndex"));
  QFont bold = lblDeltaIndex->font();
  bold.setBold(true);
  lblDeltaIndex->setFont(bold);
  lblDeltaIndex->setStyleSheet(QStringLiteral("color: #c0c0c0;"));
  lblDeltaIndex->setTextInteractionFlags(Qt::TextSelectableByMouse);

  cmdSwitchMainFavorites = makeButton(this, "cmdSwitchMainFavorites", QStringLiteral("Go to Favorites"));
  cmdExit = makeButton(this, "cmdExit", QStringLiteral("Exit"), 96);

  auto* indexFrame = new QFrame(this);
  indexFrame->setFrameShape(QFrame::StyledPanel);
  auto* indexRow = new QHBoxLayout(indexFrame);
  indexRow->setContentsMargins(8, 4, 8, 4);
  indexRow->addWidget(lblDeltaIndex, 1);

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(indexFrame, 1);
  bottom->addSpacing(8);
  bottom->addWidget(cmdSwitchMainFavorites);
  bottom->addWidget(cmdExit);

  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(8, 8, 8, 8);
  root->addWidget(ssTabMainMenu, 1);
  root->addLayout(bottom);

  buildContextMenu();
}

QWidget* frmMain::buildCalculatorTab() {
  auto* page = named(new QWidget, QStringLiteral("tabSpreadCal"));

  auto* inputs = group(QStringLiteral("Trade"), page);
  auto* grid = new QGridLayout(inputs);
  auto edit = [&](QLineEdit*& member, const char* name, const QString& text) {
    member = named(new QLineEdit(inputs), QString::fromLatin1(name));
    member->setText(text);
    member->setAlignment(Qt::AlignRight);
    member->setMaximumWidth(120);
    return member;
  };
  txtStockCode = named(new QLineEdit(inputs), QStringLiteral("txtStockCode"));
  txtStockCode->setMaximumWidth(120);
  cboDivBy = named(new QComboBox(inputs), QStringLiteral("cboDivBy"));
  for (int i = 1; i <= 15; ++i)
    cboDivBy->addItem(i < 10 ? QStringLiteral("  %1").arg(i) : QString::number(i));
  cboDivBy->setMaximumWidth(80);

  grid->addWidget(caption(QStringLiteral("Stock"), inputs), 0, 0);
  grid->addWidget(txtStockCode, 0, 1);
  grid->addWidget(caption(QStringLiteral("Ini. Units"), inputs), 1, 0);
  grid->addWidget(edit(txtIniQty, "txtIniQty", QStringLiteral("0")), 1, 1);
  grid->addWidget(caption(QStringLiteral("Div. by"), inputs), 1, 2);
  grid->addWidget(cboDivBy, 1, 3);
  grid->addWidget(caption(QStringLiteral("Sell/Buy Price"), inputs), 2, 0);
  grid->addWidget(edit(txtPrice, "txtPrice", QStringLiteral("0.00")), 2, 1);

  auto* costs = group(QStringLiteral("Commission"), page);
  auto* costGrid = new QGridLayout(costs);
  auto costEdit = [&](QLineEdit*& member, const char* name, const QString& text) {
    member = named(new QLineEdit(costs), QString::fromLatin1(name));
    member->setText(text);
    member->setAlignment(Qt::AlignRight);
    member->setMaximumWidth(90);
    return member;
  };
  costGrid->addWidget(caption(QStringLiteral("Comm.%"), costs), 0, 0);
  costGrid->addWidget(costEdit(txtComm, "txtComm", QStringLiteral("0.21")), 0, 1);
  costGrid->addWidget(caption(QStringLiteral("Tax%"), costs), 1, 0);
  costGrid->addWidget(costEdit(txtVAT, "txtVAT", QStringLiteral("7.0")), 1, 1);
  costGrid->addWidget(caption(QStringLiteral("Min Comm."), costs), 2, 0);
  costGrid->addWidget(costEdit(txtMinComm, "txtMinComm", QStringLiteral("50")), 2, 1);

  auto* budget = group(QStringLiteral("Budget"), page);
  auto* budgetGrid = new QGridLayout(budget);
  auto budgetEdit = [&](QLineEdit*& member, const char* name) {
    member = named(new QLineEdit(budget), QString::fromLatin1(name));
    member->setText(QStringLiteral("0.00"));
    member->setAlignment(Qt::AlignRight);
    member->setMaximumWidth(110);
    return member;
  };
  budgetGrid->addWidget(caption(QStringLiteral("Budget"), budget), 0, 0);
  budgetGrid->addWidget(budgetEdit(txtBudget, "txtBudget"), 0, 1);
  budgetGrid->addWidget(caption(QStringLiteral("Price"), budget), 1, 0);
  budgetGrid->addWidget(budgetEdit(txtPriceMaxBuy, "txtPriceMaxBuy"), 1, 1);

  fraCalculatorResults = named(new QFrame(page), QStringLiteral("fraCalculatorResults"));
  static_cast<QFrame*>(fraCalculatorResults)->setFrameShape(QFrame::StyledPanel);
  fraCalculatorResults->setLayout(new QVBoxLayout);

  auto* top = new QHBoxLayout;
  top->addWidget(inputs, 2);
  top->addWidget(costs, 1);
  top->addWidget(budget, 1);
  auto* col = new QVBoxLayout(page);
  col->addLayout(top);
  col->addWidget(fraCalculatorResults, 1);
  return page;
}

QWidget* frmMain::buildDownloadTab() {
  auto* page = named(new QWidget, QStringLiteral("tabYahooDL"));

  lblYahooDataFolder = named(new QLabel(page), QStringLiteral("lblYahooDataFolder"));
  lblYahooDataFolder->setTextInteractionFlags(Qt::TextSelectableByMouse);
  lblYahooDataFolder->setStyleSheet(QStringLiteral("color: #1f3b5c;"));
  lblYahooDataFolder->setMinimumWidth(200);
  lblYahooDataFolder->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

  lstYahooSecuritiesList = named(new QListWidget(page), QStringLiteral("lstYahooSecuritiesList"));
  stocklistview::prepare(lstYahooSecuritiesList);
  stocklistview::addPlaceholder(lstYahooSecuritiesList);

  lblYahooListCount = named(new QLabel(page), QStringLiteral("lblYahooListCount"));
  lblDownloadTime = named(new QLabel(page), QStringLiteral("lblDownloadTime"));
  lblDownloadTime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lblStatus = named(new QLabel(page), QStringLiteral("lblStatus"));
  lblStatus1 = named(new QLabel(page), QStringLiteral("lblStatus1"));
  for (QLabel* l : {lblStatus, lblStatus1}) l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

  auto* pathRow = new QHBoxLayout;
  pathRow->addWidget(caption(QStringLiteral("Stock list:"), page));
  pathRow->addWidget(lblYahooDataFolder, 1);

  auto* countRow = new QHBoxLayout;
  countRow->addWidget(lblYahooListCount, 1);
  countRow->addWidget(lblDownloadTime);

  auto* left = new QVBoxLayout;
  left->addLayout(pathRow);
  left->addWidget(lstYahooSecuritiesList, 1);
  left->addLayout(countRow);
  left->addWidget(lblStatus);
  left->addWidget(lblStatus1);

  // The download panel.
  fraDownloadPanel = named(new QWidget(page), QStringLiteral("fraDownloadPanel"));
  fraDownloadPanel->setFixedWidth(236);
  auto* panel = new QVBoxLayout(fraDownloadPanel);
  panel->setContentsMargins(0, 0, 0, 0);

  cmdImportYahoo = makeButton(fraDownloadPanel, "cmdImportYahoo", QStringLiteral("Start Download"), 200);
  cmdBrowseYahooData = makeButton(fraDownloadPanel, "cmdBrowseYahooData", QStringLiteral("Browse"), 200);
  cmdDeleteTempFolder = makeButton(fraDownloadPanel, "cmdDeleteTempFolder", QStringLiteral("Delete Temp Folder"), 200);

  auto* host = group(QStringLiteral("History host"), fraDownloadPanel);
  auto* hostCol = new QVBoxLayout(host);
  cboHostList = named(new QComboBox(host), QStringLiteral("cboHostList"));
  hostCol->addWidget(cboHostList);
  chkHiSpeedMode = named(new QCheckBox(QStringLiteral("Hi-Speed Mode"), host), QStringLiteral("chkHiSpeedMode"));
  hostCol->addWidget(chkHiSpeedMode);

  auto* schedule = group(QStringLiteral("Schedule"), fraDownloadPanel);
  auto* scheduleGrid = new QGridLayout(schedule);
  dtpSchedule = named(new QDateTimeEdit(schedule), QStringLiteral("dtpSchedule"));
  dtpSchedule->setDisplayFormat(QStringLiteral("hh:mm AP"));
  chkEnableSchedule = named(new QCheckBox(QStringLiteral("Enabled"), schedule), QStringLiteral("chkEnableSchedule"));
  cboEveryMinute = named(new QComboBox(schedule), QStringLiteral("cboEveryMinute"));
  for (const char* m : {"0", "1", "5", "10", "15", "20", "25", "30", "40", "50", "60"})
    cboEveryMinute->addItem(QString::fromLatin1(m) + QStringLiteral(" Min."));
  scheduleGrid->addWidget(caption(QStringLiteral("Schedule at"), schedule), 0, 0);
  scheduleGrid->addWidget(dtpSchedule, 0, 1);
  scheduleGrid->addWidget(caption(QStringLiteral("Every"), schedule), 1, 0);
  scheduleGrid->addWidget(cboEveryMinute, 1, 1);
  scheduleGrid->addWidget(chkEnableSchedule, 2, 1);

  panel->addWidget(cmdImportYahoo, 0, Qt::AlignHCenter);
  panel->addWidget(cmdBrowseYahooData, 0, Qt::AlignHCenter);
  panel->addSpacing(4);
  panel->addWidget(host);
  panel->addWidget(schedule);
  panel->addWidget(cmdDeleteTempFolder, 0, Qt::AlignHCenter);
  panel->addStretch(1);

  auto* row = new QHBoxLayout(page);
  row->addLayout(left, 1);
  row->addWidget(fraDownloadPanel);
  return page;
}

QWidget* frmMain::buildFinderTab() {
  auto* page = named(new QWidget, QStringLiteral("tabPatternFinder"));

  lstFoundPattern = named(new QListWidget(page), QStringLiteral("lstFoundPattern"));
  lstFoundPattern->setFont(fixedFont());
  lblFinderStatus = named(new QLabel(page), QStringLiteral("lblFinderStatus"));
  lblFinderStatus->setWordWrap(true);

  auto* left = new QVBoxLayout;
  left->addWidget(lstFoundPattern, 1);
  left->addWidget(lblFinderStatus);

  fraFinderPanel = named(new QWidget(page), QStringLiteral("fraFinderPanel"));
  fraFinderPanel->setFixedWidth(236);
  auto* panel = new QVBoxLayout(fraFinderPanel);
  panel->setContentsMargins(0, 0, 0, 0);

  cmdStartFinder = makeButton(fraFinderPanel, "cmdStartFinder", QStringLiteral("Start Finder"), 200);
  cmdStartFinder->setEnabled(false);
  cmdStrenghtWeakSet = makeButton(fraFinderPanel, "cmdStrenghtWeakSet", QStringLiteral("Marker Setup"), 200);

  auto* direction = group(QStringLiteral("Pattern"), fraFinderPanel);
  auto* dirRow = new QHBoxLayout(direction);
  const QString optCaptions[3] = {QStringLiteral("Positive"), QStringLiteral("Negative"), QStringLiteral("Both")};
  for (int i = 0; i < 3; ++i) {
    optWhatPattern[i] = named(new QRadioButton(optCaptions[i], direction), QStringLiteral("optWhatPattern_%1").arg(i));
    dirRow->addWidget(optWhatPattern[i]);
  }
  optWhatPattern[0]->setChecked(true);

  auto* options = group(QStringLiteral("Options"), fraFinderPanel);
  auto* grid = new QGridLayout(options);
  dtpLastDateAs = named(new QDateEdit(options), QStringLiteral("dtpLastDateAs"));
  dtpLastDateAs->setDisplayFormat(QStringLiteral("dd-MMM-yyyy"));
  dtpLastDateAs->setCalendarPopup(true);
  cboMinVolume = named(new QComboBox(options), QStringLiteral("cboMinVolume"));
  cboMinVolume->setEditable(true);
  for (const char* v : {"0", "1", "5", "10", "100", "150", "250", "500", "1,000"})
    cboMinVolume->addItem(QString::fromLatin1(v));
  chkSaveToText = named(new QCheckBox(QStringLiteral("Save to File"), options), QStringLiteral("chkSaveToText"));
  chkAppendMode = named(new QCheckBox(QStringLiteral("Append"), options), QStringLiteral("chkAppendMode"));
  chkHideZeroLevel =
      named(new QCheckBox(QStringLiteral("Hide Zero Level"), options), QStringLiteral("chkHideZeroLevel"));
  for (QCheckBox* c : {chkSaveToText, chkAppendMode, chkHideZeroLevel}) c->setChecked(true);
  grid->addWidget(caption(QStringLiteral("Last Date as"), options), 0, 0);
  grid->addWidget(dtpLastDateAs, 0, 1);
  grid->addWidget(caption(QStringLiteral("Min. Vol (K)"), options), 1, 0);
  grid->addWidget(cboMinVolume, 1, 1);
  grid->addWidget(chkSaveToText, 2, 0);
  grid->addWidget(chkAppendMode, 2, 1);
  grid->addWidget(chkHideZeroLevel, 3, 0, 1, 2);

  panel->addWidget(cmdStartFinder, 0, Qt::AlignHCenter);
  panel->addWidget(cmdStrenghtWeakSet, 0, Qt::AlignHCenter);
  panel->addSpacing(4);
  panel->addWidget(direction);
  panel->addWidget(options);
  panel->addStretch(1);

  auto* row = new QHBoxLayout(page);
  row->addLayout(left, 1);
  row->addWidget(fraFinderPanel);
  return page;
}

QWidget* frmMain::buildPortfolioTab() {
  auto* page = named(new QWidget, QStringLiteral("tabPortfolio"));
  lstPortfolioList = named(new QListWidget(page), QStringLiteral("lstPortfolioList"));
  lstPortfolioList->setFont(fixedFont());

  fraPortfolioPanel = named(new QWidget(page), QStringLiteral("fraPortfolioPanel"));
  auto* buttons = new QHBoxLayout(fraPortfolioPanel);
  buttons->setContentsMargins(0, 0, 0, 0);
  cmdRefreshLastPrice = makeButton(fraPortfolioPanel, "cmdRefreshLastPrice", QStringLiteral("Refresh Last Price"), 160);
  cmdExportPortfolio = makeButton(fraPortfolioPanel, "cmdExportPortfolio", QStringLiteral("Export"), 110);
  cmdRefreshLastPrice->setEnabled(false);
  cmdExportPortfolio->setEnabled(false);
  buttons->addStretch(1);
  buttons->addWidget(cmdRefreshLastPrice);
  buttons->addWidget(cmdExportPortfolio);

  auto* col = new QVBoxLayout(page);
  col->addWidget(lstPortfolioList, 1);
  col->addWidget(fraPortfolioPanel);
  return page;
}

QWidget* frmMain::buildAboutTab() {
  auto* page = named(new QWidget, QStringLiteral("tabAbout"));
  for (int i = 0; i < 2; ++i) {
    lblSoftwareInfo[i] = named(new QLabel(page), QStringLiteral("lblSoftwareInfo_%1").arg(i));
    lblSoftwareInfo[i]->setAlignment(Qt::AlignHCenter);
  }
  QFont big = lblSoftwareInfo[0]->font();
  big.setPointSizeF(big.pointSizeF() * 1.8);
  big.setBold(true);
  lblSoftwareInfo[0]->setFont(big);
  lblSoftwareInfo[0]->setStyleSheet(QStringLiteral("color: #1f3b5c;"));
  QFont sub = lblSoftwareInfo[1]->font();
  sub.setPointSizeF(sub.pointSizeF() * 1.2);
  lblSoftwareInfo[1]->setFont(sub);

  auto* logo = new QLabel(page);
  logo->setPixmap(frmTitle::Logo());
  logo->setAlignment(Qt::AlignHCenter);

  auto* col = new QVBoxLayout(page);
  col->addStretch(2);
  col->addWidget(logo);
  col->addSpacing(16);
  col->addWidget(lblSoftwareInfo[0]);
  col->addSpacing(10);
  col->addWidget(lblSoftwareInfo[1]);
  col->addStretch(3);
  return page;
}

QAction* frmMain::addMenuItem(QMenu* menu, QAction*& member, const char* name, const QString& text) {
  member = text == QStringLiteral("-") ? menu->addSeparator() : menu->addAction(text);
  member->setObjectName(QString::fromLatin1(name));
  return member;
}

QMenu* frmMain::addSubmenu(QMenu* menu, QAction*& member, const char* name, const QString& text) {
  QMenu* sub = menu->addMenu(text);
  member = sub->menuAction();
  member->setObjectName(QString::fromLatin1(name));
  return sub;
}

void frmMain::buildContextMenu() {
  mnuMainRoot = named(new QMenu(this), QStringLiteral("mnuMainRoot"));
  QMenu* root = mnuMainRoot;

  QMenu* quotes = addSubmenu(root, mnuQuotes, "mnuQuotes", QStringLiteral("Quotes"));
  addMenuItem(quotes, mnuQuotesSummary, "mnuQuotesSummary", QStringLiteral("Summary"));
  addMenuItem(quotes, mnuQuotesComponents, "mnuQuotesComponents", QStringLiteral("Components"));
  addMenuItem(quotes, mnuQuotesECN, "mnuQuotesECN", QStringLiteral("Real-Time ECN"));
  addMenuItem(quotes, mnuQuotesOptions, "mnuQuotesOptions", QStringLiteral("Options"));
  addMenuItem(quotes, mnuQuotesHistPrices, "mnuQuotesHistPrices", QStringLiteral("Historical Prices"));

  QMenu* charts = addSubmenu(root, mnuCharts, "mnuCharts", QStringLiteral("Charts"));
  addMenuItem(charts, mnuChartsBasic, "mnuChartsBasic", QStringLiteral("Basic Chart"));
  addMenuItem(charts, mnuChartsTech, "mnuChartsTech", QStringLiteral("Technical Analysis"));

  QMenu* news = addSubmenu(root, mnuNewsInfo, "mnuNewsInfo", QStringLiteral("News & Info"));
  addMenuItem(news, mnuNewsInfoHeadlines, "mnuNewsInfoHeadlines", QStringLiteral("Headlines"));
  addMenuItem(news, mnuNewsInfoCompEvents, "mnuNewsInfoCompEvents", QStringLiteral("Company Events"));
  addMenuItem(news, mnuNewsInfoMsgBoard, "mnuNewsInfoMsgBoard", QStringLiteral("Message Board"));

  QMenu* company = addSubmenu(root, mnuCompany, "mnuCompany", QStringLiteral("Company"));
  addMenuItem(company, mnuCompanyProfile, "mnuCompanyProfile", QStringLiteral("Profile"));
  addMenuItem(company, mnuCompanyKeyStat, "mnuCompanyKeyStat", QStringLiteral("Key Statistics"));
  addMenuItem(company, mnuCompanySEC, "mnuCompanySEC", QStringLiteral("SEC Filings"));
  addMenuItem(company, mnuCompanyCompetitors, "mnuCompanyCompetitors", QStringLiteral("Competitors"));
  addMenuItem(company, mnuCompanyIndustry, "mnuCompanyIndustry", QStringLiteral("Industry"));

  QMenu* analyst = addSubmenu(root, mnuAnalyst, "mnuAnalyst", QStringLiteral("Analyst Coverage"));
  addMenuItem(analyst, mnuAnalystOpinion, "mnuAnalystOpinion", QStringLiteral("Analyst Opinion"));
  addMenuItem(analyst, mnuAnalystEst, "mnuAnalystEst", QStringLiteral("Analyst Estimates"));
  addMenuItem(analyst, mnuAnalystReserch, "mnuAnalystReserch", QStringLiteral("Reserch Reports"));
  addMenuItem(analyst, mnuAnalystStar, "mnuAnalystStar", QStringLiteral("Star Analyst"));

  QMenu* owners = addSubmenu(root, mnuOwnership, "mnuOwnership", QStringLiteral("Ownership"));
  addMenuItem(owners, mnuOwnersMajorHolders, "mnuOwnersMajorHolders", QStringLiteral("Major Holders"));
  addMenuItem(owners, mnuOwnershipInsider, "mnuOwnershipInsider", QStringLiteral("Insider Transactions"));
  addMenuItem(owners, mnuOwnershipRoster, "mnuOwnershipRoster", QStringLiteral("Insider Roster"));

  QMenu* fin = addSubmenu(root, mnuFinancials, "mnuFinancials", QStringLiteral("Financials"));
  addMenuItem(fin, mnuFinIncome, "mnuFinIncome", QStringLiteral("Income Statement"));
  addMenuItem(fin, mnuFinBalanceSheet, "mnuFinBalanceSheet", QStringLiteral("Balance Sheet"));
  addMenuItem(fin, mnuFinCashFlow, "mnuFinCashFlow", QStringLiteral("Cash Flow"));

  addMenuItem(root, mnuSeparator1, "mnuSeparator1", QStringLiteral("-"));
  addMenuItem(root, mnuViewChart, "mnuViewChart", QStringLiteral("View Candle Chart for"));
  addMenuItem(root, mnuViewDownloadLog, "mnuViewDownloadLog", QStringLiteral("View Download Log"));
  addMenuItem(root, mnuSeparator2, "mnuSeparator2", QStringLiteral("-"));
  addMenuItem(root, mnuDownloadMainList, "mnuDownloadMainList",
              QStringLiteral("Download Fresh Main List from Yahoo . . ."));
  addMenuItem(root, mnuAddNewStock, "mnuAddNewStock", QStringLiteral("Add New Stock . . ."));
  addMenuItem(root, mnuUpdateStock, "mnuUpdateStock", QStringLiteral("Update Stock"));
  addMenuItem(root, mnuDeleteItem, "mnuDeleteItem", QStringLiteral("Delete"));
  addMenuItem(root, mnuDeleteAllSelectedItems, "mnuDeleteAllSelectedItems", QStringLiteral("Delete All Item"));
  addMenuItem(root, mnuSeparator3, "mnuSeparator3", QStringLiteral("-"));
  addMenuItem(root, mnuSelectAll, "mnuSelectAll", QStringLiteral("Select All"));
  addMenuItem(root, mnuUnselectedAll, "mnuUnselectedAll", QStringLiteral("Unselected All"));
  addMenuItem(root, mnuSelectClearOther, "mnuSelectClearOther", QStringLiteral("Select"));
  addMenuItem(root, mnuSeparator4, "mnuSeparator4", QStringLiteral("-"));
  addMenuItem(root, mnuAddtoPortfolio, "mnuAddtoPortfolio", QStringLiteral("Add to Portfolio"));
  addMenuItem(root, mnuDeleteFromPortfolio, "mnuDeleteFromPortfolio", QStringLiteral("Delete from Portfolio"));
  addMenuItem(root, mnuAddtoFavorites, "mnuAddtoFavorites", QStringLiteral("Add to Favorities List"));
  addMenuItem(root, mnuAddAllSelectToFavorites, "mnuAddAllSelectToFavorites",
              QStringLiteral("Add All Selected Items to Favorities List"));
  addMenuItem(root, mnuGotoFavorites, "mnuGotoFavorites", QStringLiteral("Go to Favorites Stock List"));
  addMenuItem(root, mnuGotoMain, "mnuGotoMain", QStringLiteral("Back to Main Stock List"));
  addMenuItem(root, mnuDummy, "mnuDummy", QString());
}
