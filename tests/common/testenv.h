#pragma once
// Per-test surroundings: a temporary data folder and settings file of its own, the C locale
// pinned, and the module globals set as at start-up. Nothing touches the user's files.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

// The whole content of a file, or "<missing>" when it cannot be read, so that a missing file
// never passes for an empty one.
QByteArray ReadFile(const QString& path);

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
