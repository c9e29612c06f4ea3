// KwDownloader: the download server that Vantrel starts for hi-speed downloads. It serves its
// objects over its standard input and output; this build only starts and ends cleanly.
#include <QCoreApplication>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("KwDownloader"));
  return 0;
}
