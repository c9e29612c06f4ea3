#pragma once
// A main window in a temporary data folder with scripted message boxes and a recorded end.
#include <QByteArray>
#include <QString>
#include <memory>

#include "common/testenv.h"
#include "core/frmMain.h"
#include "core/globals.h"
#include "platform/events.h"
#include "platform/msgbox.h"
#include "platform/registry.h"

namespace coretest {

inline QString Reg(const QString& name) { return mdlGlobal::RegReadString(mdlGlobal::gstrRegistryRoot + name); }
inline void SetReg(const QString& name, const QString& value) {
  mdlGlobal::RegWriteString(mdlGlobal::gstrRegistryRoot + name, value);
}

// A stock list file: the index line, then `entries - 1` securities; the first `ticked` ticked.
inline QByteArray ListBytes(int entries, int ticked) {
  QByteArray out;
  for (int i = 0; i < entries; ++i) {
    const QByteArray local = i == 0 ? QByteArray("IDX") : "S" + QByteArray::number(i);
    const QByteArray sym = i == 0 ? "^" + local : local + ".BK";
    out += sym + "\t" + local + "\t" + (i < ticked ? "Y" : "N") + "\tName " + QByteArray::number(i) + "\r\n";
  }
  return out;
}

struct MainWindowFixture {
  testsupport::TestEnv env;
  platform::MsgBoxScript boxes;
  platform::EndProgramRecorder ends;
  std::unique_ptr<frmMain> w;

  MainWindowFixture() {
    mdlGlobal::gIsStarting = true;
    w = std::make_unique<frmMain>();
  }
  ~MainWindowFixture() { mdlGlobal::gIsStarting = false; }

  // Writes a list file into the data folder and loads it as the start-up load does.
  QString loadList(const QByteArray& bytes, const QString& name = QStringLiteral("list.txt")) {
    const QString path = env.writeFile(QStringLiteral("data/") + name, bytes);
    w->lblYahooDataFolder->setText(path);
    w->LoadStockList(path);
    return path;
  }

  QStringList prompts() const {
    QStringList out;
    for (const auto& b : boxes.shown()) out << b.prompt;
    return out;
  }
};

}  // namespace coretest
