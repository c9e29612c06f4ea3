/*
 * Stores a control's properties as an ordered list of name/value pairs, found by a linear
 * exact-case search. ReadProperty and WriteProperty log each name they are called with, while
 * setValue, remove and the other direct accessors change or read the pairs without logging;
 * clearLog empties the two logs and leaves the stored values as they are.
 */
#include "kwpropertybag.h"

int KwPropertyBag::indexOf(const QString& name) const {
  for (int i = 0; i < m_items.size(); ++i)
    if (m_items.at(i).first == name) return i;
  return -1;
}

QVariant KwPropertyBag::ReadProperty(const QString& name, const QVariant& defaultValue) {
  m_reads.append(name);
  const int i = indexOf(name);
  // A name that was never stored still goes into the read log and yields defaultValue.
  return i < 0 ? defaultValue : m_items.at(i).second;
}

void KwPropertyBag::WriteProperty(const QString& name, const QVariant& value, const QVariant& defaultValue) {
  m_writes.append(name);
  // An invalid defaultValue never matches, so the value is always stored; with defaultValue 5,
  // writing 5 drops any stored entry.
  if (defaultValue.isValid() && value == defaultValue) {
    remove(name);
    return;
  }
  setValue(name, value);
}

void KwPropertyBag::setValue(const QString& name, const QVariant& value) {
  const int i = indexOf(name);
  // An existing name keeps its place and only its value changes, which keeps keys() in
  // first-stored order.
  if (i < 0)
    m_items.append({name, value});
  else
    m_items[i].second = value;
}

void KwPropertyBag::remove(const QString& name) {
  const int i = indexOf(name);
  if (i >= 0) m_items.removeAt(i);
}

bool KwPropertyBag::contains(const QString& name) const { return indexOf(name) >= 0; }

QVariant KwPropertyBag::value(const QString& name) const {
  const int i = indexOf(name);
  return i < 0 ? QVariant() : m_items.at(i).second;
}

QStringList KwPropertyBag::keys() const {
  QStringList out;
  out.reserve(m_items.size());
  for (const auto& item : m_items) out.append(item.first);
  return out;
}

void KwPropertyBag::clearLog() {
  m_reads.clear();
  m_writes.clear();
}
