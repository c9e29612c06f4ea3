/*
 * Keeps named settings as typed text values in one JSON file. Each read loads the whole file
 * through loadStore and finds the name with findValue. Each write goes through writeValue, which
 * loads, moves an unreadable file aside, merges one entry and hands the whole object to
 * ReplaceFile. The mdlGlobal calls add the settings error box when their caller asks for it.
 */
#include "registry.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include "msgbox.h"
#include "savefile.h"

// The settings file is a JSON object {"values": {"<full value name>": {"type": "REG_SZ", "value": "..."}}}.
// Each call reads the whole file; each write replaces it whole (ReplaceFile), so a value is
// written whole or not at all. A file that cannot be read or parsed reads as empty and is
// renamed aside, never overwritten, before the first write replaces it.

namespace platform {

namespace {

const char kSupportAddress[] = "support@vantrel.app";
const char kTroubleshootingPage[] = "https://vantrel.app/support/troubleshooting";

// Missing and Bad both read as no values, but only Bad makes the next write move the file aside
// first, so a damaged file is kept rather than overwritten.
enum class FileState { Missing, Good, Bad };

struct Store {
  FileState state = FileState::Missing;
  QJsonObject values;
};

Store loadStore(const QString& path) {
  Store store;
  QFile file(path);
  if (!file.exists()) return store;
  if (!file.open(QIODevice::ReadOnly)) {
    store.state = FileState::Bad;
    return store;
  }
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
  if (error.error != QJsonParseError::NoError || !doc.isObject() || !doc.object().value("values").isObject()) {
    store.state = FileState::Bad;
    return store;
  }
  store.state = FileState::Good;
  store.values = doc.object().value("values").toObject();
  return store;
}

// Finds a value by its full name; names compare without regard to case, as the registry's do.
QJsonObject::const_iterator findValue(const QJsonObject& values, const QString& name) {
  // With several keys that differ only in case, an exact match wins, otherwise the first one in
  // the object's key order.
  auto exact = values.constFind(name);
  if (exact != values.constEnd()) return exact;
  for (auto it = values.constBegin(); it != values.constEnd(); ++it)
    if (it.key().compare(name, Qt::CaseInsensitive) == 0) return it;
  return values.constEnd();
}

// The new name is the path plus ".unreadable-" and the local time; when that is taken, "-1", "-2"
// and so on are appended. A failed rename stops the write.
bool keepAside(const QString& path) {
  const QString aside =
      path + QStringLiteral(".unreadable-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
  QString target = aside;
  for (int n = 1; QFile::exists(target); ++n) target = aside + QLatin1Char('-') + QString::number(n);
  return QFile::rename(path, target);
}

bool writeValue(const QString& name, const QString& value, const char* type) {
  const QString path = SettingsFilePath();
  if (path.isEmpty() || name.isEmpty()) return false;
  // The folder is made first so that ReplaceFile can create its temporary file beside the settings
  // file on a first run.
  if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
  Store store = loadStore(path);
  if (store.state == FileState::Bad && !keepAside(path)) return false;

  auto existing = findValue(store.values, name);
  // Reusing the stored key keeps one entry per name: writing "Foo" over a stored "FOO" replaces it
  // under "FOO".
  const QString key = existing != store.values.constEnd() ? existing.key() : name;
  QJsonObject entry;
  entry.insert(QStringLiteral("type"), QString::fromLatin1(type));
  entry.insert(QStringLiteral("value"), value);
  store.values.insert(key, entry);

  QJsonObject root;
  root.insert(QStringLiteral("values"), store.values);
  return ReplaceFile(path, QJsonDocument(root).toJson(QJsonDocument::Indented)).isEmpty();
}

void showRegistryError() { MsgBox(RegistryErrorText(), vbCritical | vbOKOnly); }

}  // namespace

QString SettingsFilePath() {
  const QString fromEnv = qEnvironmentVariable("VANTREL_REGISTRY_FILE");
  if (!fromEnv.isEmpty()) return fromEnv;
  QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.config");
  return base + QStringLiteral("/Vantrel/settings.json");
}

QString RegValueType(const QString& ValueName) {
  const Store store = loadStore(SettingsFilePath());
  auto it = findValue(store.values, ValueName);
  if (it == store.values.constEnd()) return QString();
  return it.value().toObject().value(QStringLiteral("type")).toString();
}

QString RegistryErrorText() {
  return QStringLiteral(
             "Vantrel is unable writing data to registry database. For Windows NT/2000/XP, please make sure that you "
             "have logon to system as administrator or equivalent.") +
         QStringLiteral("\r\n") + QStringLiteral("Please contact '") + QString::fromLatin1(kSupportAddress) +
         QStringLiteral("' for get assistant or check out the troubleshooting page at '") +
         QString::fromLatin1(kTroubleshootingPage) + QStringLiteral("'. ");
}

QString ExpandEnvironmentReferences(const QString& text) {
  // %NAME% is replaced by the variable's value; unknown names stay as written.
  QString out;
  int pos = 0;
  while (pos < text.size()) {
    const int open = text.indexOf(QLatin1Char('%'), pos);
    const int close = open < 0 ? -1 : text.indexOf(QLatin1Char('%'), open + 1);
    // A % with no closing partner ends the scan; the rest is appended unchanged after the loop.
    if (close < 0) break;
    const QString name = text.mid(open + 1, close - open - 1);
    out += text.mid(pos, open - pos);
    if (!name.isEmpty() && qEnvironmentVariableIsSet(name.toLocal8Bit().constData())) {
      out += qEnvironmentVariable(name.toLocal8Bit().constData());
      pos = close + 1;
    } else {
      out += QLatin1Char('%');
      // Only the opening % is used up for an unknown or empty name, so its closing % may open the
      // next reference: with X unset and Y=1, "%X%Y%" becomes "%X1".
      pos = open + 1;
    }
  }
  return out + text.mid(pos);
}

}  // namespace platform

namespace mdlGlobal {

// A missing name, an entry without a string value and a Missing or Bad file all land here; a
// stored empty string returns "" without the box.
QString RegReadString(const QString& ValueName, bool ShowError) {
  const platform::Store store = platform::loadStore(platform::SettingsFilePath());
  auto it = platform::findValue(store.values, ValueName);
  const QJsonValue value =
      it == store.values.constEnd() ? QJsonValue() : it.value().toObject().value(QStringLiteral("value"));
  if (!value.isString()) {
    if (ShowError) platform::showRegistryError();
    return QString("");
  }
  // Expansion happens at each read, so the stored text keeps its %NAME% references and follows
  // later changes of the environment.
  if (it.value().toObject().value(QStringLiteral("type")).toString() == QLatin1String("REG_EXPAND_SZ"))
    return platform::ExpandEnvironmentReferences(value.toString());
  return value.toString();
}

bool RegWriteString(const QString& ValueName, const QString& Value, bool ShowError) {
  const bool ok = platform::writeValue(ValueName, Value, "REG_SZ");
  if (!ok && ShowError) platform::showRegistryError();
  return ok;
}

bool RegWriteExpandString(const QString& ValueName, const QString& Value, bool ShowError) {
  const bool ok = platform::writeValue(ValueName, Value, "REG_EXPAND_SZ");
  if (!ok && ShowError) platform::showRegistryError();
  return ok;
}

}  // namespace mdlGlobal
