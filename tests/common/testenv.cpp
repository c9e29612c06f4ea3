/*
 * Sets up per-test surroundings and undoes them. TestEnv points the settings variable into its
 * temporary folder and restores the previous value afterwards. Guard objects lower the file size
 * limit, drop override capabilities or change Qt's default locale for as long as they live.
 * KilledWhileSaving runs a save in a forked child under a zero file size limit.
 */
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <csignal>
#include <cstdio>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/globals.h"

namespace testsupport {

TestEnv::TestEnv() {
  // Whether the variable is set is kept apart from its value, so the destructor can tell an unset
  // variable from an empty one.
  m_hadRegistryEnv = qEnvironmentVariableIsSet("VANTREL_REGISTRY_FILE");
  m_prevRegistryEnv = qgetenv("VANTREL_REGISTRY_FILE");
  m_settings = m_dir.path() + QStringLiteral("/settings/settings.json");
  qputenv("VANTREL_REGISTRY_FILE", m_settings.toUtf8());
  QDir().mkpath(dataFolder());
  QLocale::setDefault(QLocale::c());
  mdlGlobal::InitGlobals();
}

DefaultLocale::DefaultLocale(const QString& name) {
  if (!name.isEmpty()) QLocale::setDefault(QLocale(name));
}

DefaultLocale::~DefaultLocale() { QLocale::setDefault(QLocale::c()); }

TestEnv::~TestEnv() {
  if (m_hadRegistryEnv)
    qputenv("VANTREL_REGISTRY_FILE", m_prevRegistryEnv);
  else
    qunsetenv("VANTREL_REGISTRY_FILE");
}

namespace {

constexpr unsigned kOverrideCaps = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

bool ThreadCaps(__user_cap_data_struct (&data)[2]) {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  return syscall(SYS_capget, &header, data) == 0;
}

bool SetThreadCaps(__user_cap_data_struct (&data)[2]) {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  return syscall(SYS_capset, &header, data) == 0;
}

}  // namespace

PermissionsBind::PermissionsBind() {
  __user_cap_data_struct data[2]{};
  // When the capabilities cannot be read or neither override is effective, as for an ordinary
  // user, nothing is dropped and the destructor does nothing.
  if (!ThreadCaps(data) || (data[0].effective & kOverrideCaps) == 0) return;
  m_effective = data[0].effective;
  // Only the effective set changes; the permitted set still holds both capabilities, so the
  // destructor can raise them again.
  data[0].effective &= ~kOverrideCaps;
  m_dropped = SetThreadCaps(data);
}

PermissionsBind::~PermissionsBind() {
  if (!m_dropped) return;
  __user_cap_data_struct data[2]{};
  if (!ThreadCaps(data)) return;
  data[0].effective = m_effective;
  SetThreadCaps(data);
}

QByteArray ReadFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QByteArray CrLfFile(const QStringList& lines) {
  QByteArray out;
  for (const QString& line : lines) out += line.toUtf8() + "\r\n";
  return out;
}

QString TestEnv::writeFile(const QString& relativePath, const QByteArray& bytes) const {
  const QString full = path(relativePath);
  QDir().mkpath(QFileInfo(full).absolutePath());
  QFile f(full);
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
  return full;
}

FileSizeLimit::FileSizeLimit(unsigned long bytes) {
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  // Only the soft limit changes and the hard limit is kept, which lets the destructor raise the
  // soft limit back.
  m_old = limit.rlim_cur;
  // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of ending the process.
  m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  limit.rlim_cur = bytes;
  setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = m_old;
  setrlimit(RLIMIT_FSIZE, &limit);
  std::signal(SIGXFSZ, m_oldHandler);
}

bool KilledWhileSaving(const std::function<void()>& save) {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 0;
    setrlimit(RLIMIT_FSIZE, &limit);
    // The child inherits an ignored SIGXFSZ when the parent is under FileSizeLimit; the default
    // action is restored so that the first write kills the child.
    std::signal(SIGXFSZ, SIG_DFL);
    save();
    // _exit skips the atexit handlers and stdio buffers copied from the parent, and the fflush
    // before fork keeps buffered output from being written twice.
    _exit(0);
  }
  // The child should be gone at once; one that hangs is ended, and the test fails.
  int status = 0;
  // Polls up to 1000 times at 10 ms, about ten seconds, before ending the child.
  for (int waited = 0; waited < 1000; ++waited) {
    const pid_t done = waitpid(child, &status, WNOHANG);
    if (done == child) return WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ;
    if (done < 0) return false;
    usleep(10 * 1000);
  }
  kill(child, SIGKILL);
  waitpid(child, &status, 0);
  return false;
}

QStringList SaveTemporaries(const QString& path) {
  const QFileInfo info(path);
  return QDir(info.absolutePath())
      .entryList({info.fileName() + QStringLiteral(".vantrel-save-*")}, QDir::AllEntries | QDir::Hidden | QDir::System);
}

}  // namespace testsupport
