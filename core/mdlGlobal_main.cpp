#include "core/mdlGlobal_main.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLockFile>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <memory>

#include "core/frmMain.h"
#include "core/frmTitle.h"
#include "core/globals.h"
#include "core/startup.h"
#include "marketdata/quotes.h"
#include "platform/events.h"
#include "platform/msgbox.h"
#include "platform/ole.h"
#include "platform/registry.h"
#include "platform/savefile.h"

namespace mdlGlobal {

namespace {

std::unique_ptr<QLockFile> gLock;
QPointer<frmMain> gMain;

// Takes the single-copy lock; false when another copy holds it.
bool TakeSingleCopyLock() {
  const QString path = SingleCopyLockPath();
  QDir().mkpath(QFileInfo(path).absolutePath());
  auto lock = std::make_unique<QLockFile>(path);
  // A lock is stale only when its process is gone, never by its age.
  lock->setStaleLockTime(0);
  if (!lock->tryLock(0)) return false;
  gLock = std::move(lock);
  return true;
}

QRect ScreenGeometry() {
  QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

}  // namespace

QString SingleCopyLockPath() { return platform::SettingsFilePath() + QStringLiteral(".lock"); }

void ReleaseSingleCopyLock() { gLock.reset(); }

void MarkMenuItems(frmMain& w) {
  for (QObject* o : w.findChildren<QObject*>())
    if (o->objectName().startsWith(QStringLiteral("mnu"))) o->setProperty("Tag", QStringLiteral("1"));
  w.mnuMainRoot->setProperty("Tag", QString());
}

bool Main() {
  // The title, the settings root and the SMA names are constants: set them first, so that the
  // refusal box and the splash window's version line already carry the program's title.
  InitGlobals();

  // 1. One running copy only.
  if (!TakeSingleCopyLock()) {
    platform::MsgBox(QStringLiteral("Software is already running!"), platform::vbInformation | platform::vbOKOnly,
                     gstrSoftwareTitle);
    platform::EndProgram(0);
    return false;
  }
  // Only the copy that holds the lock writes the settings: what an earlier run left of a
  // settings write it did not finish can go.
  platform::RemoveReplaceLeftovers(platform::SettingsFilePath());

  // 2. The splash window.
  frmTitle* splash = frmTitle::Get();
  const QRect screen = ScreenGeometry();
  splash->move(screen.center() - splash->rect().center());
  splash->show();
  platform::DoEvents();

  // 3.-5. The globals that depend on the run.
  gIsStarting = true;
  glngTimeZoneHours = TimeZoneHours(marketdata::GetTimeZoneBiasMinutes());

  // 6. The main window, loaded but not shown.
  gMain = new frmMain;
  gMain->Form_Load();

  // 7. Its place: the saved position, or the centre of the screen.
  const QPoint place = PlaceWindow(RegReadString(gstrRegistryRoot + QStringLiteral("Start Position\\X"), false),
                                   RegReadString(gstrRegistryRoot + QStringLiteral("Start Position\\Y"), false),
                                   int(platform::PixelsToTwips(screen.width())),
                                   int(platform::PixelsToTwips(screen.height())),
                                   int(platform::PixelsToTwips(gMain->frameGeometry().width())),
                                   int(platform::PixelsToTwips(gMain->frameGeometry().height())));
  gMain->move(screen.topLeft() + QPoint(platform::TwipsToPixels(place.x()), platform::TwipsToPixels(place.y())));

  // 8. Menu items carry the Tag "1", the root "".
  MarkMenuItems(*gMain);

  // 9. Keep the splash up while pending events run.
  for (int i = 0; i <= 20000; ++i) platform::DoEvents();

  // 10. Splash away, main window up.
  frmTitle::Unload();
  gMain->show();
  gIsStarting = false;
  return true;
}

void UnloadProgram() {
  frmTitle::Unload();
  delete gMain.data();
  gLock.reset();
}

}  // namespace mdlGlobal
