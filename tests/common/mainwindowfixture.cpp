/*
 * Writes stock list files for tests and keeps a main window alive while the start-up flag is set;
 * loadList writes a file into the data folder, shows its path on the window and loads it.
 */
#include "common/mainwindowfixture.h"

#include <QLabel>

#include "core/globals.h"

namespace testsupport {

QByteArray ListBytes(int entries, int ticked) {
  QByteArray out;
  for (int i = 0; i < entries; ++i) {
    const QByteArray local = i == 0 ? QByteArray("IDX") : "S" + QByteArray::number(i);
    const QByteArray sym = i == 0 ? "^" + local : local + ".BK";
    // With entries 2 and ticked 1 this gives "^IDX\tIDX\tY\tName 0" and then "S1.BK\tS1\tN\tName
    // 1", each ended by CR LF.
    out += sym + "\t" + local + "\t" + (i < ticked ? "Y" : "N") + "\tName " + QByteArray::number(i) + "\r\n";
  }
  return out;
}

MainWindowFixture::MainWindowFixture() {
  mdlGlobal::gIsStarting = true;
  w = std::make_unique<frmMain>();
}

MainWindowFixture::~MainWindowFixture() {
  w.reset();
  mdlGlobal::gIsStarting = false;
}

QString MainWindowFixture::loadList(const QByteArray& bytes, const QString& name) {
  const QString path = env.writeFile(QStringLiteral("data/") + name, bytes);
  w->lblYahooDataFolder->setText(path);
  w->LoadStockList(path);
  return path;
}

}  // namespace testsupport
