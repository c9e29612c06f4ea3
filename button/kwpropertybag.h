#pragma once
// The saved properties of a control: a small ordered key/value bag. A control reads its values
// from it when it is created and writes them back when its host saves it. The bag keeps the order
// in which names were read and written so that hosts and tests can follow what a control did.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "kwvisualstyle_export.h"

class KWVISUALSTYLE_EXPORT KwPropertyBag {
 public:
  KwPropertyBag() = default;

  // The stored value of `name`, or `defaultValue` when nothing is stored under it.
  // Every call is logged in readOrder().
  QVariant ReadProperty(const QString& name, const QVariant& defaultValue = QVariant());
  // Stores `value` under `name`; a value equal to `defaultValue` is not stored (an earlier value
  // under that name is removed). Every call is logged in writeOrder().
  void WriteProperty(const QString& name, const QVariant& value, const QVariant& defaultValue = QVariant());

  // Direct access for hosts that prepare a bag; not logged.
  void setValue(const QString& name, const QVariant& value);
  void remove(const QString& name);
  bool contains(const QString& name) const;
  QVariant value(const QString& name) const;
  QStringList keys() const;  // stored names, in the order they were first stored
  bool isEmpty() const { return m_items.isEmpty(); }

  QStringList readOrder() const { return m_reads; }
  QStringList writeOrder() const { return m_writes; }
  void clearLog();

 private:
  int indexOf(const QString& name) const;

  QList<QPair<QString, QVariant>> m_items;
  QStringList m_reads;
  QStringList m_writes;
};
