#pragma once
// The main list builder: the user picks one of 80 world indices; the dialog fetches the index's
// component pages one by one, lists its members, lets the user save the new stock list and
// offers to open it as the main list (handed to the main window through mstrWorkingPath and
// mstrCallFrom = "NEWMAINLIST"). Modal, owned by the main window.
#include <QDialog>
#include <QString>

#include "core/mainlistbuilder.h"

class KwButton;
class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class QTimer;
class frmMain;

class frmDownloadMainList : public QDialog {
  Q_OBJECT

 public:
  explicit frmDownloadMainList(frmMain& owner);
  ~frmDownloadMainList() override;

  // Shows the builder modal over the main window, at its remembered place (frmMain's
  // frmDownloadMainListTop and frmDownloadMainListLeft) when either is not 0, else centred on
  // the main window; returns when it has closed. A list to open comes back through the main
  // window's mstrCallFrom = "NEWMAINLIST" and mstrWorkingPath.
  static void ShowModal(frmMain& owner);

  QListWidget* lstIndicesList = nullptr;  // the 80 indices, fixed-pitch font
  KwButton* cmdDownload = nullptr;        // "Download"
  KwButton* cmdClose = nullptr;           // "Close"
  QPushButton* cmdForCancel = nullptr;    // "For Cancel", outside the visible area; Esc runs it
  QLabel* lblStatus = nullptr;            // progress and count; blinks while building
  QLabel* lblLabel = nullptr;             // heading
  QFrame* shpFrame = nullptr;             // frame around the status
  QTimer* tmrMyTimer = nullptr;           // 350 ms, blinks lblStatus while building

  bool mIsOpenNewList = false;  // the user chose to open the list just saved

  void Form_Load();
  void FillIndicesList();
  static QStringList GetWorldIndices() { return mainlistbuilder::GetWorldIndices(); }

  // True while cmdDownload_Click fetches and saves a list.
  bool isBuilding() const { return m_building; }

 public slots:
  void lstIndicesList_Click();
  void tmrMyTimer_Timer();
  void cmdClose_Click();
  void cmdForCancel_Click();
  void cmdDownload_Click();

 protected:
  // Esc and the close box run cmdForCancel_Click; both are refused while a list is built.
  void reject() override;

 private:
  enum class Outcome { Saved, NotSaved, Failed };
  // Fetches the pages into the temporary folder; the finished build, or the failed one after
  // its message was shown.
  bool fetchPages(mainlistbuilder::MainListBuild& build, const QString& pagePath);
  // The save dialog and its questions; Saved with *savedPath set, NotSaved, or Failed after its
  // message was shown.
  Outcome saveList(const QString& listPath, QString* savedPath);
  void showDroppedMembers(const QStringList& notes);
  void showIdle();

  frmMain& m_main;
  bool m_building = false;
};
