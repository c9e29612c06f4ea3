#pragma once
// The stock editor: adds a security to the main window's stock list (Add mode) or changes the
// description of the list's current entry (Update mode). A new entry takes its sorted place
// below the index entry, ticked and current, and the user is offered to download it at once.
// Modal, owned by the main window; the mode is the caption of cmdAddUpdate ("Add" or, for
// Update, anything else).
//
// The plain "For Cancel" button lies outside the visible area and is never the default button,
// so Enter never closes the editor; Esc and the close box run it, and it does what "Close"
// does. In the two name boxes Enter trims the text and moves on to the next box.
#include <QDialog>
#include <QString>

#include "core/stocklistfile.h"

class KwButton;
class QKeyEvent;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;
class frmMain;

class frmAddEditStock : public QDialog {
  Q_OBJECT

 public:
  enum class Mode { Add, Update };

  static constexpr int kMaxNameLength = 10;          // symbol and local name boxes
  static constexpr int kMaxDescriptionLength = 200;  // description box

  explicit frmAddEditStock(frmMain& owner);
  ~frmAddEditStock() override;

  // Opens the editor modal over the main window and returns when it has closed. It stands at
  // the main window's frmAddEditStockLeft / frmAddEditStockTop when both are not 0, else
  // centred on the main window. Add: empty boxes. Update: the entry's symbol and local name
  // (fixed) and its description, to be written over the list's current entry.
  static void ShowModal(frmMain& owner, Mode mode, const StockListEntry& entry = {});

  // Sets the mode and, for Update, fills the boxes and fixes the two names.
  void Prepare(Mode mode, const StockListEntry& entry = {});

  QLineEdit* txtYahooStockName = nullptr;    // "Yahoo Name"
  QLineEdit* txtLocalStockName = nullptr;    // "Local Name"
  QPlainTextEdit* txtDescription = nullptr;  // "Description"
  KwButton* cmdAddUpdate = nullptr;          // "Add" / "Update"
  KwButton* cmdClose = nullptr;              // "Close"
  QPushButton* cmdForCancel = nullptr;       // "For Cancel", outside the visible area

  // A key other than Enter was typed in one of the boxes.
  bool mIsStockChanged = false;

  // True while the offered download runs.
  bool isDownloading() const { return m_downloading; }

 public slots:
  void cmdAddUpdate_Click();
  void cmdClose_Click();
  void cmdForCancel_Click();
  void txtYahooStockName_GotFocus();
  void txtLocalStockName_GotFocus();
  void txtDescription_GotFocus();
  void txtDescription_LostFocus();

  // Esc and the close box.
  void reject() override;

 public:
  // The typed character (13 for Enter); true when the key was taken and goes no further.
  bool txtYahooStockName_KeyPress(int KeyAscii);
  bool txtLocalStockName_KeyPress(int KeyAscii);
  bool txtDescription_KeyPress(int KeyAscii);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildWindow();
  bool isAddMode() const;
  void addEntry();
  void updateEntry();
  // Shows the refusal and puts the focus back in the box.
  void refuse(const QString& text, QWidget* box);
  // Enter in a name box: trim it and move on.
  bool nameBoxKeyPress(QLineEdit* box, int KeyAscii);
  void keepDescriptionWithinLimit();
  void storePosition();

  frmMain& m_main;
  bool m_downloading = false;
};
