// KwDownloader: the download server that Vantrel starts for hi-speed downloads. It serves the
// Downloader objects of its one client over its standard input and output and ends when its
// input closes.
#include <sqlite3.h>
#include <unistd.h>

#include <QCoreApplication>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "core/globals.h"
#include "platform/clock.h"
#include "wireserver.h"

int main(int argc, char** argv) {
  // A client that has gone shows as a failed write, not as a signal.
  std::signal(SIGPIPE, SIG_IGN);
  // The protocol gets a descriptor of its own; anything else written to standard output (by a
  // library, say) goes to standard error instead of into the protocol.
  const int protocolOut = ::dup(STDOUT_FILENO);
  if (protocolOut < 0 || ::dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
    std::perror("KwDownloader");
    return 1;
  }

  // The objects' threads each open connections of their own and never share one, and nothing
  // reads SQLite's memory statistics: without them and the connections' own locks, ten objects
  // building databases at once do not queue for one global lock. Set before SQLite starts.
  sqlite3_config(SQLITE_CONFIG_MULTITHREAD);
  sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);

  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("KwDownloader"));
  mdlGlobal::InitGlobals();
  // Tests and the demo may fix the server's clock ("2008-03-14T23:00:00", local time).
  const QDateTime fixedNow = QDateTime::fromString(qEnvironmentVariable("VANTREL_NOW"), Qt::ISODate);
  if (fixedNow.isValid()) platform::SetClockSource([fixedNow] { return fixedNow; });

  int exitCode = 0;
  {
    dlserver::WireServer server(STDIN_FILENO, protocolOut);
    exitCode = server.run();
    // A run that the end of the input found in the middle of an entry is not waited for: the
    // client has gone, and nothing may go on writing databases for it.
    if (server.hasBusyObjects()) {
      std::fflush(nullptr);
      std::_Exit(exitCode);
    }
  }
  ::close(protocolOut);
  return exitCode;
}
