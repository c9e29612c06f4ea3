// vantrel-sample-quotes: runs the local sample quote service on 127.0.0.1 until it is
// interrupted, and prints the port it listens on.
//   vantrel-sample-quotes [--port N] [--latency MS] [--date-style iso|dmy] [--unknown SYMBOL]...
// --latency delays every reply; --date-style dmy writes history dates "14-Mar-08"; --unknown
// answers that symbol with the "Not Found" page (repeatable).
#include <pthread.h>

#include <QString>
#include <QStringList>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "samplequoteserver.h"

int main(int argc, char** argv) {
  int port = 0;
  int latencyMs = 0;
  QStringList unknown;
  samplequotes::DateStyle dateStyle = samplequotes::DateStyle::Iso;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--port") == 0 && i + 1 < argc) {
      port = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--latency") == 0 && i + 1 < argc) {
      latencyMs = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--unknown") == 0 && i + 1 < argc) {
      unknown << QString::fromLocal8Bit(argv[++i]);
    } else if (std::strcmp(argv[i], "--date-style") == 0 && i + 1 < argc &&
               (std::strcmp(argv[i + 1], "iso") == 0 || std::strcmp(argv[i + 1], "dmy") == 0)) {
      dateStyle = std::strcmp(argv[++i], "dmy") == 0 ? samplequotes::DateStyle::DayMonthYear
                                                     : samplequotes::DateStyle::Iso;
    } else {
      std::fprintf(stderr, "usage: %s [--port N] [--latency MS] [--date-style iso|dmy] [--unknown SYMBOL]...\n",
                   argv[0]);
      return 2;
    }
  }

  // Block the stop signals before the server's threads start, then wait for one of them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  samplequotes::SampleQuoteServer server;
  server.setLatencyMs(latencyMs);
  server.setDateStyle(dateStyle);
  for (const QString& symbol : unknown) server.addUnknownSymbol(symbol);
  const int listening = server.start(port);
  if (listening <= 0) {
    std::fprintf(stderr, "cannot listen on 127.0.0.1:%d\n", port);
    return 1;
  }
  std::printf("%d\n", listening);
  std::fflush(stdout);

  int received = 0;
  sigwait(&stopSignals, &received);
  server.stop();
  return 0;
}
