// Shows the marker rule list window over the default rules, and a rule editor for one of its
// lines, and saves a picture of each:
//   marker_screenshot <list.png> <editor.png> [strength|weak]
// Run it under Xvfb to look at the windows as a user sees them; not a test.
#include <QApplication>
#include <QListWidget>
#include <QTimer>

#include "analysis/markerruleedit.h"
#include "analysis/ui/frmMarkerPopup.h"
#include "analysis/ui/frmStrengthWeakSet.h"
#include "common/testenv.h"
#include "core/globals.h"
#include "platform/registry.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString listOut = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("markerlist.png");
  const QString editorOut = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("markereditor.png");
  const auto kind =
      argc > 3 && QByteArray(argv[3]) == "weak" ? analysis::MarkerKind::Weak : analysis::MarkerKind::Strength;
  testsupport::TestEnv env;
  const auto stored = [](const QString& file) {
    return analysis::ReadDefaultMarkerFile(QStringLiteral(VANTREL_PROGRAM_FOLDER "/") + file).text;
  };
  mdlGlobal::RegWriteExpandString(mdlGlobal::gstrRegistryRoot + "Marker\\Strength",
                                  stored(analysis::kDefaultStrengthMarkerFile) +
                                      "|||BE+,MS,+Any 2,SMA(10)>SMA(25),SMA(50)<=SMA(120),Level 3,Enabled");
  mdlGlobal::RegWriteExpandString(mdlGlobal::gstrRegistryRoot + "Marker\\Weak",
                                  stored(analysis::kDefaultWeakMarkerFile));

  frmStrengthWeakSet window(nullptr);
  window.show();
  QListWidget* list = window.markerList(kind);
  const QString line = kind == analysis::MarkerKind::Strength
                           ? QStringLiteral("BE+,MS,+Any 2,SMA(10)>SMA(25),SMA(50)<=SMA(120),Level 3,Enabled")
                           : QStringLiteral("ES,+Any 1,Level 5,Enabled");
  list->setCurrentItem(list->findItems(line, Qt::MatchExactly).value(0));
  frmMarkerPopup editor(kind, &window);
  QTimer::singleShot(500, &app, [&] {
    window.grab().save(listOut);
    editor.move(window.x() + 120, window.y() + 60);
    editor.show();
    QTimer::singleShot(500, &app, [&] {
      editor.grab().save(editorOut);
      app.quit();
    });
  });
  return app.exec();
}
