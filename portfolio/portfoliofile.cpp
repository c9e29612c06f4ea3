#include "portfolio/portfoliofile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include "platform/savefile.h"
#include "platform/texttools.h"

namespace portfolio {

namespace {

constexpr qint64 kChunkSize = 64 * 1024;

QString readError(const QString& path, const QString& why) {
  return QStringLiteral("The portfolio file \"%1\" could not be read: %2").arg(path, why);
}

QString writeError(const QString& path, const QString& why) {
  return QStringLiteral("The portfolio file \"%1\" could not be written: %2").arg(path, why);
}

// The bytes up to the end of the last complete line (a lone CR at the end counts as one).
QByteArray completeLines(const QByteArray& bytes) {
  qsizetype end = bytes.size();
  while (end > 0 && bytes[end - 1] != '\n' && bytes[end - 1] != '\r') --end;
  return bytes.left(end);
}

}  // namespace

QString DeleteConfirmText(const QString& currentStock) {
  return QStringLiteral("Please confirm to delete stock '") + currentStock + QStringLiteral("' from Portfolio'  ");
}

QString UnreadableLineText(const QString& currentStock) {
  return QStringLiteral("Can not read Portfolio line item for '") + currentStock + QStringLiteral("'!.  ");
}

QString PortfolioFilePath(const QString& dataFolder) { return platform::WithSlash(dataFolder) + kPortfolioFileName; }

PortfolioLoadResult PortfolioFile::load(const QString& path) {
  forget();
  // A save cut short (the program killed while it wrote) leaves its temporary file beside.
  platform::RemoveReplaceLeftovers(path);
  PortfolioLoadResult result;
  const QFileInfo info(path);
  if (path.isEmpty() || !info.exists()) return result;
  result.fileFound = true;
  if (!info.isFile()) {
    result.errorText = readError(path, QStringLiteral("it is not a regular file."));
    m_failedPath = path;
    return result;
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    result.errorText = readError(path, file.errorString());
    m_failedPath = path;
    return result;
  }
  return load(path, file);
}

PortfolioLoadResult PortfolioFile::load(const QString& path, QIODevice& device) {
  forget();
  PortfolioLoadResult result;
  result.fileFound = true;

  QByteArray bytes;
  QByteArray chunk(kChunkSize, Qt::Uninitialized);
  for (;;) {
    const qint64 n = device.read(chunk.data(), chunk.size());
    if (n < 0) {
      // Keep the lines read whole; the list then holds those before the error.
      result.errorText = readError(path, device.errorString());
      bytes = completeLines(bytes);
      m_failedPath = path;
      break;
    }
    if (n == 0) break;
    bytes.append(chunk.constData(), n);
  }

  const QList<QByteArray> rawLines = platform::SplitLines(bytes);
  for (qsizetype i = 0; i < rawLines.size(); ++i) {
    QByteArray raw = rawLines.at(i);
    if (i == 0 && raw.startsWith("\xEF\xBB\xBF")) raw.remove(0, 3);  // UTF-8 byte order mark
    // A fresh decoder for every line: its error flag stays set once raised.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8(raw);
    if (utf8.hasError() || text.toUtf8() != raw) {
      // Shown as Latin-1 (nothing is lost or turned into replacement characters) and written
      // back as the bytes it was read from.
      text = QString::fromLatin1(raw);
      m_rawForms[text].append(raw);
    }
    result.lines.append(text);
  }
  return result;
}

void PortfolioFile::forget() {
  m_failedPath.clear();
  m_rawForms.clear();
}

QByteArray PortfolioFile::toBytes(const QStringList& lines) const {
  QHash<QString, QList<QByteArray>> rawForms = m_rawForms;
  QByteArray bytes;
  for (const QString& line : lines) {
    auto it = rawForms.find(line);
    if (it != rawForms.end() && !it->isEmpty())
      bytes += it->takeFirst();
    else
      bytes += line.toUtf8();
    bytes += "\r\n";
  }
  return bytes;
}

PortfolioSaveResult PortfolioFile::save(const QString& path, const QStringList& lines) {
  PortfolioSaveResult result;
  if (isSaveRefused(path)) {
    result.refused = true;
    result.errorText = QStringLiteral(
                           "The portfolio file \"%1\" could not be read completely, so it is not saved: saving "
                           "would lose the lines that were not read. Load the stock list again once the file can "
                           "be read.")
                           .arg(path);
    return result;
  }
  if (path.isEmpty()) {
    result.errorText = writeError(path, QStringLiteral("no file name."));
    return result;
  }
  if (lines.isEmpty()) {
    QFile file(path);
    if (QFileInfo(path).exists() && !file.remove())
      result.errorText =
          QStringLiteral("The portfolio file \"%1\" could not be deleted: %2").arg(path, file.errorString());
    return result;
  }
  const QString why = platform::ReplaceFile(path, toBytes(lines));
  if (!why.isEmpty()) result.errorText = writeError(path, why);
  return result;
}

}  // namespace portfolio
