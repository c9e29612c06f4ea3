#pragma once
// The splash window: the logo, a frame and two lines of text. Shown while the program
// starts and again, with farewell lines, while it shuts down.
#include <QPixmap>
#include <QWidget>
#include <array>

class QLabel;
class QFrame;

class frmTitle : public QWidget {
  Q_OBJECT
 public:
  // The splash window, loaded first (running Form_Load) when it is not loaded.
  static frmTitle* Get();
  // True while a splash window is loaded.
  static bool IsLoaded();
  // Closes and destroys the splash window; the next Get() loads it again.
  static void Unload();

  QLabel* imgLogo = nullptr;
  QFrame* shpFrameMain = nullptr;
  std::array<QLabel*, 2> lblSoftwareInfo{};

  // Sets the two lines: the version line and "A Stock Trading Software Tools".
  void Form_Load();
  // Widens the window when a line needs more room than the designed width, so that no line is
  // cut off; call after changing the lines.
  void FitToText();

  // The product logo (also shown on the main window's About tab).
  static QPixmap Logo();

 private:
  frmTitle();
  ~frmTitle() override;
};
