#pragma once
// A main window (not shown) in a WindowFixture, created as at start-up (gIsStarting set while
// the fixture lives), with a helper that loads a stock list file from the data folder.
#include <QByteArray>
#include <QString>
#include <memory>

#include "common/windowfixture.h"
#include "core/frmMain.h"
#include "core/globals.h"
#include "platform/registry.h"

namespace testsupport {

// A stock list file: the index line ("^IDX"), then `entries - 1` securities S1.BK, S2.BK, ...;
// the first `ticked` lines ticked.
QByteArray ListBytes(int entries, int ticked);

struct MainWindowFixture : WindowFixture {
  std::unique_ptr<frmMain> w;

  MainWindowFixture();
  ~MainWindowFixture();

  // Writes a list file into the data folder and loads it as the start-up load does; returns
  // its path.
  QString loadList(const QByteArray& bytes, const QString& name = QStringLiteral("list.txt"));
};

}  // namespace testsupport
