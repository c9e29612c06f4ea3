#pragma once
// The marker rule list window: the stored strength and weak rules, one per line in sorted
// lists under a placeholder line; clearing a list, loading the default rules, and the rule
// editors opened by a right click on a line. Closing after a change writes both lists to the
// settings store and tells the main window, which then reloads the rules in memory.
//
// Opened modal over the main window by its "Marker Setup" button; loads afresh every time.
#include <QDialog>
#include <QPoint>
#include <QRect>
#include <QSize>

#include "analysis/markerruleedit.h"

class KwButton;
class QListWidget;
class QPushButton;
class frmMain;

class frmStrengthWeakSet : public QDialog {
  Q_OBJECT

 public:
  // mainWindow receives the change flag and the window's position when it closes; it is also
  // the owner. May be null (the window then only closes).
  explicit frmStrengthWeakSet(frmMain* mainWindow);
  ~frmStrengthWeakSet() override;

  QListWidget* lstStrengthList = nullptr;   // placeholder line, then the strength rules
  QListWidget* lstWeakList = nullptr;       // placeholder line, then the weak rules
  KwButton* cmdClose = nullptr;             // "Close"
  KwButton* cmdClearAllStrength = nullptr;  // "Clear All Strength"
  KwButton* cmdClearAllWeak = nullptr;      // "Clear All Weak"
  KwButton* cmdGetDefault = nullptr;        // "Get Default"
  QPushButton* cmdForCancel = nullptr;      // "For Cancel", the window's cancel button (Esc)

  // The lists were changed while the window was open (cleared, defaults loaded, edited).
  bool mIsStrengthWeakUpdate = false;

  // The list of one kind.
  QListWidget* markerList(analysis::MarkerKind kind) const;

  // Fills both lists from the stored rules and selects their first lines.
  void Form_Load();
  // Read the default rule file of their kind into gstrDefaultStrengthMarker or
  // gstrDefaultWeakMarker; a file that is missing, empty or unreadable shows its message and
  // gives false.
  bool ReadDefaultStrengthMarkers();
  bool ReadDefaultWeakMarkers();

  // Where an editor opened by a right click at `pointer` goes (global pixels): a little right
  // of and below the pointer; to the pointer's left when it would pass the screen's right edge;
  // above it when it would pass the bottom; never above the screen's top; and, when it still
  // passes the bottom (a tall editor), with its bottom on the screen's bottom edge.
  static QPoint EditorPosition(QPoint pointer, QSize editor, const QRect& screen);

 public slots:
  // Writes both lists when they were changed, hands the flag and the window's position to the
  // main window and closes. When a write fails the window stays open.
  void cmdClose_Click();
  void cmdForCancel_Click();
  void cmdClearAllStrength_Click();
  void cmdClearAllWeak_Click();
  void cmdGetDefault_Click();
  // The tooltip of the line clicked.
  void lstStrengthList_Click();
  void lstWeakList_Click();
  // Button 2 (right) opens the list's editor for the selected line, next to the pointer at
  // (X, Y) of the list; other buttons do nothing.
  void lstStrengthList_MouseDown(int Button, int Shift, int X, int Y);
  void lstWeakList_MouseDown(int Button, int Shift, int X, int Y);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void clearList(analysis::MarkerKind kind);
  void fillList(QListWidget* list, const QString& placeholder, const QString& stored);
  void listClick(QListWidget* list);
  void openEditor(analysis::MarkerKind kind, int X, int Y);
  // Hands the flag and the position to the main window and closes.
  void finish(bool updated);

  frmMain* m_main = nullptr;
  bool m_writeFailed = false;  // the last attempt to save the lists failed
  bool m_finished = false;     // closed: the flag and the place were handed over
};
