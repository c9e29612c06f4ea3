#pragma once
// Per-test surroundings: a temporary data folder and settings file of its own, the C locale
// pinned, and the module globals set as at start-up. Nothing touches the user's files.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>

namespace testsupport {

// The whole content of a file, or "<missing>" when it cannot be read, so that a missing file
// never passes for an empty one.
QByteArray ReadFile(const QString& path);

// The bytes of a text file of these lines, each ended by CR LF as the program writes them.
QByteArray CrLfFile(const QStringList& lines);

// While alive, file and folder permissions bind the calling thread even when it runs as root:
// the capabilities that let root write into read-only folders and read unreadable files are
// taken out of the thread's effective set, and given back at the end. Without them a test of
// a failed write would pass for the wrong reason, or not run at all, under a root CI.
class PermissionsBind {
 public:
  PermissionsBind();
  ~PermissionsBind();
  PermissionsBind(const PermissionsBind&) = delete;
  PermissionsBind& operator=(const PermissionsBind&) = delete;

 private:
  bool m_dropped = false;
  unsigned m_effective = 0;
};

// While alive, the user's locale (Qt's default locale) is the named one ("de_DE", "th_TH");
// an empty name leaves it as it is. The C locale, as TestEnv pins it, afterwards.
class DefaultLocale {
 public:
  explicit DefaultLocale(const QString& name);
  ~DefaultLocale();
  DefaultLocale(const DefaultLocale&) = delete;
  DefaultLocale& operator=(const DefaultLocale&) = delete;
};

// While alive, no file of this process grows beyond `bytes` (writes past it fail; the signal
// that would end the process is ignored). A save buffers a small file and writes it only when
// it commits, so the limit makes a save fail at its last step, after the new file was opened.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(unsigned long bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  unsigned long m_old = 0;
  void (*m_oldHandler)(int) = nullptr;
};

// Runs `save` in a child process that the system kills (SIGXFSZ) at its first write to a file,
// as a program killed in the middle of a save: what the child leaves is what such a save leaves.
// True when the child ended so; false when the save returned, or ended otherwise, or hung.
bool KilledWhileSaving(const std::function<void()>& save);

// The temporary files of saves beside `path`: its file name followed by ".vantrel-save-".
QStringList SaveTemporaries(const QString& path);

class TestEnv {
 public:
  TestEnv();
  ~TestEnv();
  TestEnv(const TestEnv&) = delete;
  TestEnv& operator=(const TestEnv&) = delete;

  QString dataFolder() const { return m_dir.path() + QStringLiteral("/data"); }
  QString settingsFile() const { return m_settings; }
  QString path(const QString& name) const { return m_dir.path() + QLatin1Char('/') + name; }
  // Writes a text file below the temporary folder (creating folders); returns its path.
  QString writeFile(const QString& relativePath, const QByteArray& bytes) const;

 private:
  QTemporaryDir m_dir;
  QString m_settings;
  QByteArray m_prevRegistryEnv;
  bool m_hadRegistryEnv = false;
};

}  // namespace testsupport
