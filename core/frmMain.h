#pragma once
// The main window: five tabs (trade calculator, stock list and download, pattern finder,
// portfolio, about), the index status line, the list switch and "Exit" below them, and the
// shared context menu. Controls are public members whose objectName is their name; a control
// array `x(i)` is `x[i]` with the objectName "x_i"; a control's Tag is the dynamic property "Tag".
//
// One class, kept by area: members are grouped below under the area they belong to, and each
// area builds its tab and defines its methods in its own folder:
//   frame, settings, stock list, About, context menu   core/frmMain*.cpp, core/frmMain_layout.cpp
//   list switch, favorites, list events, menu          core/frmMain_listswitch.cpp,
//                                                      core/frmMain_favorites.cpp,
//                                                      core/frmMain_listevents.cpp,
//                                                      core/frmMain_contextmenu.cpp
//   download, schedule, hi-speed, index status line    marketdata/ui/ (BuildDownloadTab,
//                                                      frmMain_download.cpp)
//   pattern finder                                     analysis/ui/ (BuildFinderTab, frmMain_finder.cpp)
//   portfolio and trade calculator                     portfolio/ui/ (BuildPortfolioTab,
//                                                      BuildCalculatorTab, frmMain_portfolio.cpp,
//                                                      frmMain_calculator.cpp, frmAddEditPortfolio)
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <cstddef>

#include "downloader/client/downloader.h"
#include "marketdata/downloadlog.h"
#include "marketdata/schedule.h"
#include "marketdata/singledownload.h"
#include "portfolio/portfoliofile.h"

class KwButton;
struct StockListEntry;
class QUrl;
namespace favorites {
struct FavoritesSymbols;
}
class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QRadioButton;
class QTabWidget;
class QTimer;

class frmMain : public QWidget {
  Q_OBJECT

 public:
  explicit frmMain(QWidget* parent = nullptr);
  ~frmMain() override;

  // The main window while one exists (the program has one), else nullptr.
  static frmMain* instance();

  // Load handler: settings, stock list, marker rules, the finder's date, the stop flag.
  void Form_Load();

  // ---------------------------------------------------------------- Frame
  QTabWidget* ssTabMainMenu = nullptr;       // 0 "Spread Cal.", 1 "Yahoo D/L", 2 "Pattern Finder",
                                             // 3 "Portfolio", 4 "About"
  KwButton* cmdSwitchMainFavorites = nullptr;  // "Go to Favorites" / "Back to Main"
  KwButton* cmdExit = nullptr;                 // "Exit"
  KwButton* cmdViewCandleChart = nullptr;      // "View Chart"
  QLabel* lblDeltaIndex = nullptr;             // index status line

  QString mstrWindowCaption;       // base of the window caption
  bool mIsChartTipShown = false;   // the chart scroll hint was given in this run

  // Locks (IsEnabled false) or frees the controls that must not be used during a download
  // (Mode "Download") or a finder run (Mode "Finder").
  void EnableControls(bool IsEnabled, const QString& Mode);
  // Refreshes the caption; while minimized shows Text, or the download's progress when Text is "".
  void UpdateWindowCaption(const QString& Text);
  // The file chosen in the open or save dialog, or "" when cancelled or when the dialog failed
  // (its error is shown). ConfirmOverwrite false: the save dialog does not ask about replacing
  // an existing file, for callers that ask about it themselves.
  QString OpenFolder(const QString& CurrentDir, bool IsSaveMode, const QString& Filter,
                     bool ConfirmOverwrite = true);
  // The close request from the close box (UnloadMode 0) or elsewhere; sets Cancel to refuse it.
  void Form_QueryUnload(bool& Cancel, int UnloadMode);
  // The window was minimized, restored or first shown.
  void Form_Resize();
  // Hourglass (true) or normal (false) pointer over the window.
  void SetBusyPointer(bool busy);
  // Enables or disables one tab of ssTabMainMenu: its page and, unless it is the tab shown, its
  // tab (disabling the tab shown would switch to another one; its page is disabled instead).
  void SetTabEnabled(int Index, bool Enabled);

  // ---------------------------------------------------------------- Busy state
  // Long work runs inside the handler that started it and yields to the event queue, so any
  // other handler can run in the middle of it. IsBusy() is the one question a handler asks
  // before it starts work or changes a list: true while any work below goes on.
  //
  // Work marks itself with a BusyScope for the time it runs (scopes count, so nested work is
  // fine), or with BeginWork/EndWork when it starts in one handler and ends in another (the
  // hi-speed run ends in StopHiSpeedDownload). The two runs that show their state on their
  // buttons also count while the button says so: a normal download while cmdImportYahoo reads
  // "Stop Download", a finder run (paused included) while cmdStartFinder reads "Stop Finder".
  enum class Work {
    Download,         // normal-mode download run
    HiSpeedDownload,  // hi-speed run, from its start until StopHiSpeedDownload
    Finder,           // finder run, paused included
    SingleRefresh,    // one security downloaded on its own
    IndexRefresh,     // the index refreshed on its own
    PriceRefresh,     // the portfolio's price refresh
    ListLoad,         // LoadStockList filling the list
    ListSwitch,       // going to the favorites list or back to the main list
    MainListBuilder,  // the main-list builder fetching component pages
    EditorDownload,   // the stock editor's download of one security
  };
  static constexpr std::size_t kWorkKinds = std::size_t(Work::EditorDownload) + 1;

  bool IsBusy() const;
  bool IsBusyWith(Work work) const;
  void BeginWork(Work work);
  void EndWork(Work work);  // one per BeginWork; an EndWork without a BeginWork is ignored

  class BusyScope {
   public:
    BusyScope(frmMain& window, Work work) : m_window(window), m_work(work) { m_window.BeginWork(m_work); }
    ~BusyScope() { m_window.EndWork(m_work); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

   private:
    frmMain& m_window;
    Work m_work;
  };

  // ---------------------------------------------------------------- Settings
  void LoadSettings();
  void SaveSettings();

  // ---------------------------------------------------------------- Stock list
  QListWidget* lstYahooSecuritiesList = nullptr;  // check-box list of StockListItem texts
  QLabel* lblYahooDataFolder = nullptr;           // path of the loaded list file
  QLabel* lblYahooListCount = nullptr;            // "Total selected n/m"
  KwButton* cmdBrowseYahooData = nullptr;         // "Browse"

  bool mIsFavoritesList = false;    // the favorites list is shown
  bool mIsUpdateYahooList = false;  // the list changed since it was loaded or saved
  bool mIsLoadingList = false;      // a list is being filled; tick handlers skip their work
  bool mIsKeepForms = false;        // the next list switch keeps the other windows open
  bool mIsOpenNewMainList = false;  // the next list switch opens mstrWorkingPath
  QString mstrCallFrom;             // reason of the next list switch
  QString mstrWorkingPath;          // main list path while favorites are shown
  // A load that stopped at a bad line keeps that line and the ones after it here, so that saving
  // the list back to the same file does not drop them.
  QString mstrPartialListPath;
  QByteArray mUnreadListTail;

  void LoadStockList(const QString& Path);
  // Writes the list to Path. False only when a write was tried and failed (its error shown,
  // the changed flag kept); an empty path or the placeholder list writes nothing and is true.
  bool SaveStockList(const QString& Path);
  // Asks whether a changed list is saved before the program ends. True when the program may end
  // (saved, or No); false on Cancel or when the save failed.
  bool SaveChangedListBeforeExit();
  bool IsInStockList(const QString& StockName, const QString& Suffix, bool IsYahooStockName) const;
  // After a list was loaded at start-up or by a switch: with more than one entry, the caution
  // when the first entry is no index ("^"), else the index status line; then, for any list that
  // loaded, the portfolio of its folder.
  void CheckIndexEntry();
  // Ticked entries of the stock list.
  int TickedCount() const;
  // Refreshes lblYahooListCount from the list.
  void RefreshListCount();
  // Enables the schedule, hi-speed, interval, host and time controls by the ticked entries.
  void ApplyTickRule();

  // Where the stock editor and the main-list builder stood when they were last closed, in
  // twips; 0 and 0: not yet (they open centred on this window).
  long frmAddEditStockTop = 0;
  long frmAddEditStockLeft = 0;
  long frmDownloadMainListTop = 0;
  long frmDownloadMainListLeft = 0;

  // ---------------------------------------------------------------- Windows opened from the lists
  // The windows the lists' commands open (the chart window's ShowCandleChart is below, with
  // the chart window); tests stand in for them.
  // The main-list builder, modal, at its remembered place or centred on this window. A list it
  // built comes back through mstrCallFrom = "NEWMAINLIST" and mstrWorkingPath.
  virtual void ShowDownloadMainList();
  // The stock editor, modal, at its remembered place or centred on this window: Caption "Add"
  // with empty boxes, or "Update" with the entry's symbol and local name fixed and its
  // description open to change.
  virtual void ShowAddEditStock(const QString& Caption, const StockListEntry& Entry);

  // ---------------------------------------------------------------- Download (marketdata/ui)
  KwButton* cmdImportYahoo = nullptr;       // "Start Download" / "Stop Download"
  KwButton* cmdDeleteTempFolder = nullptr;  // "Delete Temp Folder"
  KwButton* cmdRefreshIndex = nullptr;      // "Refresh Index", beside the index status line
  QComboBox* cboHostList = nullptr;         // history host
  QCheckBox* chkEnableSchedule = nullptr;   // "Enabled"
  QCheckBox* chkHiSpeedMode = nullptr;      // "Hi-Speed Mode"
  QDateTimeEdit* dtpSchedule = nullptr;     // "Schedule at", time only
  QComboBox* cboEveryMinute = nullptr;      // re-arm interval
  QLabel* lblDownloadTime = nullptr;        // elapsed time of a run
  QLabel* lblStatus = nullptr;              // latest progress text
  QLabel* lblStatus1 = nullptr;             // second progress line
  QWidget* fraDownloadPanel = nullptr;      // the download panel's column (room for more controls)

  // The clock of each tab (0 "Spread Cal." .. 4 "About"), shown beside the tabs.
  std::array<QLabel*, 5> lblDateTime{};
  // The schedule marker beside each clock: blinks while the schedule is armed.
  std::array<QWidget*, 5> shpTimer{};
  // Ticks every 500 ms once the window is shown: clocks, elapsed time, refresh buttons, schedule.
  QTimer* tmrMyTimer = nullptr;

  bool mIsStopDownload = true;     // no normal download runs, or a stop was asked for
  bool mIsScheduledRun = false;    // the schedule starts the download: no questions
  bool mIsHiSpeedRunning = false;  // a hi-speed run is going
  // The figures of the running (or last) run, normal or hi-speed: its start time, the
  // securities downloaded, the failures, the entries remaining.
  marketdata::DownloadCounters mDownloadCounters;
  // The download log, open for the whole of one run.
  marketdata::DownloadLog mDownloadLog;
  // The download servers of the running hi-speed run: YahooDownloader[N - 1] is downloader N
  // (1 to 10); all empty when no run goes on.
  std::array<QPointer<KwDownloader::Downloader>, 10> YahooDownloader{};
  long mlngActiveDownloaders = 0;  // downloaders of the hi-speed run that have not finished their list

  // The Status and Error events of hi-speed downloader N (1 to 10).
  void YahooDownloader_Status(int N, long StatusCode, const QString& Status_Description, long Parameter);
  void YahooDownloader_Error(int N, const QString& Err_Description);
  bool mIsScheduleEnabled = false;  // mirror of chkEnableSchedule: the schedule is armed

  // Computes the index status line and shows it in lblDeltaIndex.
  void CalculateDeltaIndex();
  // Downloads one security outside a download run into the data folder's "$Temp$" folder and
  // rebuilds its price database (progress in lblStatus1); a local name beginning with "^" then
  // refreshes the index status line. Shows no message box: the caller shows the result's
  // message when the download failed or could not run.
  marketdata::SingleDownloadResult DownloadYahooByStockName(const QString& YahooStockName,
                                                            const QString& LocalStockName);

  // ---------------------------------------------------------------- Pattern finder (analysis/ui)
  KwButton* cmdStartFinder = nullptr;      // "Start Finder" / "Stop Finder"
  KwButton* cmdPause = nullptr;            // "Pause" / "Resume", enabled while a run goes on
  KwButton* cmdStrenghtWeakSet = nullptr;  // "Marker Setup"
  std::array<QRadioButton*, 3> optWhatPattern{};  // "Positive", "Negative", "Both"
  QCheckBox* chkSaveToText = nullptr;      // "Save to File"
  QCheckBox* chkAppendMode = nullptr;      // "Append"
  QCheckBox* chkHideZeroLevel = nullptr;   // "Hide Zero Level"
  QDateEdit* dtpLastDateAs = nullptr;      // "Last Date as"
  QComboBox* cboMinVolume = nullptr;       // "Min. Vol (K)"
  QListWidget* lstFoundPattern = nullptr;  // finder hits
  QLabel* lblFinderStatus = nullptr;       // progress and final status
  QWidget* fraFinderPanel = nullptr;       // the finder panel's column (room for more controls)

  bool mIsStopFinder = false;   // stop requested; cleared when a run honours it
  bool mIsPauseFinder = false;  // pause requested; a run waits between databases while it is set
  // The list lines and the final status of the last run of each option.
  QStringList mstrFinderResultPositive;
  QStringList mstrFinderResultNegative;
  QStringList mstrFinderResultBoth;
  QString mstrFinderStatusPositive;
  QString mstrFinderStatusNegative;
  QString mstrFinderStatusBoth;
  // Set by the marker rule list window when it closes: the rules were changed there, and where
  // the window stood (twips; both 0 until it was first closed).
  bool mIsStrengthWeakUpdate = false;
  long frmStrengthWeakSetTop = 0;
  long frmStrengthWeakSetLeft = 0;

  // ---------------------------------------------------------------- Chart window (analysis/ui)
  // Opens a new chart window (modeless; those already open stay) offering the securities of the
  // tab shown, 400 twips below and right of the last chart window opened that is still open.
  // "View Chart" and "View Candlestick Chart for" in the context menu open it; tests may stand in
  // for it.
  virtual void ShowCandleChart();

  // ---------------------------------------------------------------- Portfolio (portfolio/ui)
  QListWidget* lstPortfolioList = nullptr;  // PortfolioLine texts, sorted, fixed-pitch font
  QLabel* lblPortfolioHeading = nullptr;    // the column headings over the list
  KwButton* cmdExportPortfolio = nullptr;   // "Export"
  KwButton* cmdRefreshLastPrice = nullptr;  // "Refresh Last Price"
  QWidget* fraPortfolioPanel = nullptr;     // the portfolio button column (room for more controls)

  // The portfolio editor's remembered position in twips; 0 and 0: none (centred on this window).
  long frmAddEditPortfolioTop = 0;
  long frmAddEditPortfolioLeft = 0;

  // Appends the lines of the data folder's Portfolio.sav to the list (the caller empties it).
  // False after an error, which was shown; the list then holds the lines read before it.
  bool LoadPortfolio();
  // Writes the list to Portfolio.sav, or deletes the file when the list is empty. False after
  // an error, which was shown (also when the file did not load whole and so is not written).
  bool SavePortfolio();
  // Refreshes every line's last price and gain, then saves the portfolio.
  void cmdRefreshLastPrice_Click();

  // ---------------------------------------------------------------- Trade calculator (portfolio/ui)
  QLineEdit* txtStockCode = nullptr;    // "Stock"
  QLineEdit* txtIniQty = nullptr;       // "Ini. Units"
  QComboBox* cboDivBy = nullptr;        // "Div. by"
  QLineEdit* txtPrice = nullptr;        // "Sell/Buy Price"
  QLineEdit* txtComm = nullptr;         // "Comm.%"
  QLineEdit* txtVAT = nullptr;          // "Tax%"
  QLineEdit* txtMinComm = nullptr;      // "Min Comm."
  QLineEdit* txtBudget = nullptr;       // "Budget"
  QLineEdit* txtPriceMaxBuy = nullptr;  // "Price"
  QLabel* lblQtyToTrade = nullptr;      // quantity to trade, after "="
  QLabel* lblMaxToBuy = nullptr;        // "Units Max. Buy"
  KwButton* cmdBuyNow = nullptr;        // "Buy Now"
  KwButton* cmdSellNow = nullptr;       // "Sell Now"
  KwButton* cmdReset = nullptr;         // "Reset" (no action)
  std::array<QLabel*, 6> lblHeading{};     // "Units", "Price", "Amount", "Comm+Tax", "Total", "Gain/-Loss"
  std::array<QLabel*, 7> lblTicker{};      // side, units, price, amount, comm+tax, total, gain
  std::array<QLabel*, 70> lblBuyTarget{};  // the ladder: row r is 7r .. 7r + 6, columns as the ticker
  QWidget* fraCalculatorResults = nullptr;  // the ticker and the ladder

  // lblQtyToTrade from txtIniQty and cboDivBy (warns about a zero quantity after start-up).
  void CalcQtyToTrade();
  // lblMaxToBuy from the budget, the max-buy price and the costs.
  void CalcMaxUnitsToBuy();
  // Fills the ticker and the ladder for a purchase (Side "B") or a sale ("S").
  void CalcTradeTicker(const QString& Side);
  // Blanks the ticker and the ladder while the calculator tab is shown.
  void ClearTradeTicker();

  // ---------------------------------------------------------------- About
  std::array<QLabel*, 2> lblSoftwareInfo{};  // version line, subtitle

  // ---------------------------------------------------------------- Context menu
  // Current stock: the symbol of the line last right-clicked, or of the current line when a key
  // is pressed, in the stock list, the finder list or the portfolio list.
  QString mstrCurrentStockName;
  // Shows, enables and captions the menu's items for a list ("DOWNLOAD", "FINDER", "PORTFOLIO")
  // and the Current stock.
  void PreparePopupMenu(const QString& Mode);
  // Opens a web address in the browser; a failure is shown in a box.
  void ShellOpen(const QUrl& Target);

  // The shared pop-up menu; every item is a QAction named as below (submenus by their
  // menuAction()). PreparePopupMenu works on the items whose Tag is "1".
  QMenu* mnuMainRoot = nullptr;
  QAction* mnuQuotes = nullptr;
  QAction* mnuQuotesSummary = nullptr;
  QAction* mnuQuotesComponents = nullptr;
  QAction* mnuQuotesECN = nullptr;
  QAction* mnuQuotesOptions = nullptr;
  QAction* mnuQuotesHistPrices = nullptr;
  QAction* mnuCharts = nullptr;
  QAction* mnuChartsBasic = nullptr;
  QAction* mnuChartsTech = nullptr;
  QAction* mnuNewsInfo = nullptr;
  QAction* mnuNewsInfoHeadlines = nullptr;
  QAction* mnuNewsInfoCompEvents = nullptr;
  QAction* mnuNewsInfoMsgBoard = nullptr;
  QAction* mnuCompany = nullptr;
  QAction* mnuCompanyProfile = nullptr;
  QAction* mnuCompanyKeyStat = nullptr;
  QAction* mnuCompanySEC = nullptr;
  QAction* mnuCompanyCompetitors = nullptr;
  QAction* mnuCompanyIndustry = nullptr;
  QAction* mnuAnalyst = nullptr;
  QAction* mnuAnalystOpinion = nullptr;
  QAction* mnuAnalystEst = nullptr;
  QAction* mnuAnalystReserch = nullptr;
  QAction* mnuAnalystStar = nullptr;
  QAction* mnuOwnership = nullptr;
  QAction* mnuOwnersMajorHolders = nullptr;
  QAction* mnuOwnershipInsider = nullptr;
  QAction* mnuOwnershipRoster = nullptr;
  QAction* mnuFinancials = nullptr;
  QAction* mnuFinIncome = nullptr;
  QAction* mnuFinBalanceSheet = nullptr;
  QAction* mnuFinCashFlow = nullptr;
  QAction* mnuSeparator1 = nullptr;
  QAction* mnuViewChart = nullptr;
  QAction* mnuViewDownloadLog = nullptr;
  QAction* mnuSeparator2 = nullptr;
  QAction* mnuDownloadMainList = nullptr;
  QAction* mnuAddNewStock = nullptr;
  QAction* mnuUpdateStock = nullptr;
  QAction* mnuDeleteItem = nullptr;
  QAction* mnuDeleteAllSelectedItems = nullptr;
  QAction* mnuSeparator3 = nullptr;
  QAction* mnuSelectAll = nullptr;
  QAction* mnuUnselectedAll = nullptr;
  QAction* mnuSelectClearOther = nullptr;
  QAction* mnuSeparator4 = nullptr;
  QAction* mnuAddtoPortfolio = nullptr;
  QAction* mnuDeleteFromPortfolio = nullptr;
  QAction* mnuAddtoFavorites = nullptr;
  QAction* mnuAddAllSelectToFavorites = nullptr;
  QAction* mnuGotoFavorites = nullptr;
  QAction* mnuGotoMain = nullptr;
  QAction* mnuDummy = nullptr;

 public slots:
  // ---------------------------------------------------------------- Frame handlers
  void cmdExit_Click();
  // "View Chart": opens a chart window on the securities of the tab shown.
  void cmdViewCandleChart_Click();
  void ssTabMainMenu_Click(int PreviousTab);

  // ---------------------------------------------------------------- Download handlers (marketdata/ui)
  // Starts a normal download of the ticked entries (caption "Start Download") or asks the
  // running one to stop; in hi-speed mode the hi-speed control takes the click.
  void cmdImportYahoo_Click();

  // ---------------------------------------------------------------- List switch handlers
  // The list switch: offers to save a changed list, then opens the file the user picks, the
  // favorites list, the main list again or a new main list (by mstrCallFrom and the flags).
  void cmdBrowseYahooData_Click();
  void cmdSwitchMainFavorites_Click();
  void mnuGotoFavorites_Click();
  void mnuGotoMain_Click();
  void mnuDownloadMainList_Click();
  void mnuAddtoFavorites_Click();
  void mnuAddAllSelectToFavorites_Click();

  // ---------------------------------------------------------------- Stock list events and commands
  void lstYahooSecuritiesList_Click();
  // Item: the row whose tick changed.
  void lstYahooSecuritiesList_ItemCheck(int Item);
  // KeyCode: a Qt::Key; Shift: the keyboard modifiers.
  void lstYahooSecuritiesList_KeyDown(int KeyCode, int Shift);
  // Button: a Qt::MouseButton; X, Y: the pointer in the list's coordinates.
  void lstYahooSecuritiesList_MouseDown(int Button, int Shift, double X, double Y);
  void mnuAddNewStock_Click();
  void mnuUpdateStock_Click();
  void mnuDeleteItem_Click();
  void mnuDeleteAllSelectedItems_Click();
  void mnuSelectAll_Click();
  void mnuUnselectedAll_Click();
  void mnuSelectClearOther_Click();

  // ---------------------------------------------------------------- Context menu handlers
  void mnuViewChart_Click();
  // The quote-site page of the menu item with this objectName, for the Current stock.
  void QuotePage_Click(const QString& Item);

  // ---------------------------------------------------------------- Finder handlers (analysis/ui)
  // Starts a finder run (caption "Start Finder") or asks the running one to stop.
  void cmdStartFinder_Click();
  // Asks the running finder to pause ("Pause") or to go on ("Resume").
  void cmdPause_Click();
  // Shows the stored lines and status of the last run of the chosen option.
  void optWhatPattern_Click(int Index);
  // The hit list's tooltip.
  void lstFoundPattern_Click();
  // Button 2 (right): the current line's symbol becomes the current stock and the shared menu
  // opens in mode "FINDER"; not while a run goes on unpaused. X and Y are in the list.
  void lstFoundPattern_MouseDown(int Button, int Shift, int X, int Y);
  // Space pauses or resumes a run, from the hit list or from the tabs while the finder tab is
  // shown.
  void lstFoundPattern_KeyDown(int KeyCode, int Shift);
  void ssTabMainMenu_KeyDown(int KeyCode, int Shift);
  // "Append" can be used only while "Save to File" is ticked.
  void chkSaveToText_Click();
  // Opens the marker rule list window; after a change reloads the rules in memory.
  void cmdStrenghtWeakSet_Click();

  // ---------------------------------------------------------------- Download handlers (marketdata/ui)
  // Asks, then removes the temporary download folders of the data folder.
  void cmdDeleteTempFolder_Click();
  // Downloads the index entry of the current stock list.
  void cmdRefreshIndex_Click();
  // The main timer's tick.
  void tmrMyTimer_Timer();
  // The schedule's check box changed (by the user or the program): arms or disarms it.
  void chkEnableSchedule_Click();
  // The user changed the schedule's time (keys, wheel, typing / the arrow buttons): disarms it.
  void dtpSchedule_Change();
  void dtpSchedule_Click();
  // The history host changed: its tooltip.
  void cboHostList_Click();
  // Opens the download log of the data folder in the text editor.
  void mnuViewDownloadLog_Click();

  // ---------------------------------------------------------------- Portfolio handlers (portfolio/ui)
  // Writes the portfolio to a CSV file chosen in the save dialog.
  void cmdExportPortfolio_Click();
  void lstPortfolioList_Click();
  // KeyCode: a Qt::Key; Shift: the keyboard modifiers.
  void lstPortfolioList_KeyDown(int KeyCode, int Shift);
  // Button: a Qt::MouseButton; X, Y: the pointer in the list's coordinates.
  void lstPortfolioList_MouseDown(int Button, int Shift, double X, double Y);
  void mnuAddtoPortfolio_Click();
  void mnuDeleteFromPortfolio_Click();

  // ---------------------------------------------------------------- Calculator handlers (portfolio/ui)
  void cmdBuyNow_Click();
  void cmdSellNow_Click();
  void cboDivBy_Click();
  void txtIniQty_LostFocus();
  void txtComm_LostFocus();
  void txtVAT_LostFocus();
  void txtMinComm_LostFocus();
  void txtBudget_LostFocus();
  void txtPrice_LostFocus();
  void txtPriceMaxBuy_LostFocus();
  void txtStockCode_LostFocus();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // The start and stop of a hi-speed run (marketdata/ui): the questions, the start of the ten
  // download servers, and the end of the run, however it ends (StopHiSpeedDownload may be
  // called again after a run has ended).
  void ToggleHiSpeedDownload();
  void StartHiSpeedDownload();
  void StopHiSpeedDownload();
  // The normal run of cmdImportYahoo_Click, from its start to its end (marketdata/ui).
  void RunNormalDownload();
  // Whether a download may start: not while other work goes on, then the questions (nothing
  // ticked, the armed schedule, `startQuestion`). A start by the schedule asks nothing.
  bool ConfirmDownloadStart(const QString& startQuestion);
  // The stock list's height during a run (running) or when idle.
  void SetDownloadListHeight(bool running);
  // A list's height during a run (running: runTwips) or when idle (idleTwips): the list keeps
  // its place in the tab's layout and a run takes the difference off its height.
  static void SetListHeightForRun(QListWidget* list, int idleTwips, int runTwips, bool running);
  // The download the timer started, run after the tick that started it (marketdata/ui).
  void RunScheduledDownload();

  void buildWindow();
  QWidget* buildAboutTab();
  void buildContextMenu();
  QAction* addMenuItem(QMenu* menu, QAction*& member, const char* name, const QString& caption);
  QMenu* addSubmenu(QMenu* menu, QAction*& member, const char* name, const QString& caption);
  // The finder run of cmdStartFinder_Click, from its start to its end (analysis/ui).
  void RunPatternFinder();
  // Top-level windows of the program other than this one and the splash (charts, dialogs).
  QList<QWidget*> OtherWindows() const;

  // The list switch behind cmdBrowseYahooData_Click, once the busy check has passed. False when
  // the changed list shown could not be saved, so the switch was called off and it stays shown.
  bool SwitchStockList();
  // mnuGotoMain_Click with the result of its switch (false: the list shown could not be saved).
  bool GotoMain();
  // Copies the current entry (IsAll false) or the ticked entries below the index line (true)
  // to the favorites file, creating it with the index entry when there is none.
  void AddToFavorites(bool IsAll);
  // True when Symbol may be appended to the favorites file read into Favorites; otherwise the
  // reason was shown (a malformed file, or the symbol is there already).
  bool CheckNotInFavorites(const favorites::FavoritesSymbols& Favorites, const QString& Symbol);
  // Connects the stock list's events and the menu's commands to their handlers.
  void connectListCommands();
  // Ticks every entry, none, or only the current one, in one batch: the tick handler runs
  // once at the end instead of once per entry.
  enum class TickBatch { All, None, OnlyCurrent };
  void SetTicksInBatch(TickBatch Batch);
  // The local names whose databases stay when an entry is removed: those of the entries left
  // in this list and of the other list (the main list while the favorites show, the
  // favorites file while the main list shows).
  QSet<QString> LocalNamesInUse() const;

  // Windows hidden because the main window was minimized; shown again on restore.
  QList<QPointer<QWidget>> mHiddenWindows;
  // Chart windows in the order they were opened (closed ones drop out by themselves).
  QList<QPointer<QWidget>> mChartWindows;
  bool mIsEnding = false;  // the program is ending: the close box asks nothing more
  // Ends the program at once, leaving no lock file of the running copy behind.
  void EndProgramNow();
  std::array<int, kWorkKinds> mWorkCount{};  // BusyScope/BeginWork count per kind of work
  quint64 mHiSpeedRun = 0;                   // number of the latest hi-speed run, told from a later one
  portfolio::PortfolioFile mPortfolioFile;   // what the last portfolio load learnt about the file
  marketdata::DownloadSchedule mSchedule;    // when the armed schedule starts its download
  bool mIsScheduledStartQueued = false;      // a tick queued RunScheduledDownload, not yet run
};
