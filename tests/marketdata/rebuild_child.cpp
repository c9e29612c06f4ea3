// Helper of tst_rebuild: rebuilds one security's database again and again, from two histories
// in turn, until it is killed.
//   rebuild_child <data folder> <local name> <history A> <history B>
// Prints "ready" once it is about to start and "done" after every rebuild.
#include <cstdio>
#include <cstdlib>

#include "marketdata/pricedb.h"
#include "platform/msgbox.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s <data folder> <local name> <history A> <history B>\n", argv[0]);
    return 2;
  }
  // A message box here would be a failure of the rebuild itself: end with it.
  platform::SetMsgBoxHandler([](const platform::MsgBoxRequest& box) -> int {
    std::fprintf(stderr, "%s\n", qPrintable(box.prompt));
    std::exit(3);
  });
  marketdata::Context ctx;
  ctx.workingFolder = QString::fromLocal8Bit(argv[1]);
  const QString localName = QString::fromLocal8Bit(argv[2]);
  const QString histories[2] = {QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4])};
  std::printf("ready\n");
  std::fflush(stdout);
  for (unsigned n = 0;; ++n) {
    if (!marketdata::RebuildStockDatabase(histories[n % 2], localName, localName, ctx).ok()) return 1;
    std::printf("done\n");
    std::fflush(stdout);
  }
}
