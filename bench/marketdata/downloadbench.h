#pragma once
// What the download benchmarks share: a stock list of 200 ticked securities (the index first)
// and one sample quote service for the whole benchmark program.
#include <QByteArray>

#include "samplequoteserver.h"

namespace bench {

constexpr int kSecurities = 200;
// A history request and a real-time quote request for each security.
constexpr int kRequestsPerSecurity = 2;

inline QByteArray DownloadListBytes() {
  QByteArray out = "^BENCH\t^BENCH\tY\tBench Index\r\n";
  for (int i = 1; i < kSecurities; ++i)
    out += "SEC" + QByteArray::number(i) + ".BK\tSEC" + QByteArray::number(i) + "\tY\tSecurity " +
           QByteArray::number(i) + "\r\n";
  return out;
}

inline samplequotes::SampleQuoteServer& QuoteServer() {
  static samplequotes::SampleQuoteServer server;
  static const int port = server.start();
  (void)port;
  return server;
}

}  // namespace bench
