/*
 * Encodes and parses the line protocol's messages. Encode writes a verb and then tab-separated,
 * backslash-escaped fields, ended by LF. Parse splits a line at tabs, finds the verb in kVerbs,
 * checks its direction and lets ParseFields read the fields for that kind through a Reader, which
 * checks counts, numbers and text. The Message factories fill the members that Encode writes for
 * their kind. LineBuffer collects stream bytes and hands out whole lines, each bounded by
 * kMaxLineBytes.
 */
#include "protocol.h"

#include <QStringDecoder>
#include <array>
#include <limits>

namespace dlprotocol {

namespace {

struct VerbInfo {
  Kind kind;
  const char* verb;
};

// One entry per Kind, searched in order by VerbOf when encoding and by Parse when reading. Verbs
// match case-sensitively.
constexpr std::array<VerbInfo, 14> kVerbs{{
    {Kind::Create, "CREATE"},
    {Kind::Set, "SET"},
    {Kind::List, "LIST"},
    {Kind::Start, "START"},
    {Kind::Stop, "STOP"},
    {Kind::Release, "RELEASE"},
    {Kind::Ack, "ACK"},
    {Kind::Answer, "ANSWER"},
    {Kind::Hello, "HELLO"},
    {Kind::Beat, "BEAT"},
    {Kind::Status, "STATUS"},
    {Kind::Error, "ERROR"},
    {Kind::MsgBox, "MSGBOX"},
    {Kind::Fault, "FAULT"},
}};

const char* VerbOf(Kind kind) {
  for (const VerbInfo& v : kVerbs)
    if (v.kind == kind) return v.verb;
  return "?";
}

// Property names as they travel in SET. They match exactly, so "url" is an unknown property.
constexpr std::array<std::pair<Property, const char*>, 6> kProperties{{
    {Property::ID, "ID"},
    {Property::TimeZone, "TimeZone"},
    {Property::WorkingFolder, "WorkingFolder"},
    {Property::DowloaderID, "DowloaderID"},
    {Property::URL, "URL"},
    {Property::TempFolderName, "TempFolderName"},
}};

// Codes, styles, results and TimeZone travel as 64-bit values but must fit a signed 32-bit long,
// from -2147483648 to 2147483647.
constexpr qint64 kLongMin = std::numeric_limits<qint32>::min();
constexpr qint64 kLongMax = std::numeric_limits<qint32>::max();
// Object ids and sequence numbers may use the whole positive qint64 range.
constexpr qint64 kIdMax = std::numeric_limits<qint64>::max();

// The start of a field as an error message shows it.
QString Shown(QByteArrayView raw) { return QString::fromUtf8(raw.first(qMin<qsizetype>(raw.size(), 40))); }

// Escapes after UTF-8 encoding, byte by byte. Multi-byte sequences contain none of these ASCII
// bytes, so they pass through unchanged. A TAB in "a<TAB>b" becomes a backslash and a t, so the
// field cannot split the line.
void AppendEscaped(QByteArray& out, const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  for (const char c : utf8) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
}

// One field: its escapes resolved and its UTF-8 decoded. False with a description.
bool Unescape(QByteArrayView raw, int index, QString* text, QString* error) {
  // Escapes become raw bytes first and UTF-8 is decoded only at the end, so an escape never splits
  // a multi-byte character.
  QByteArray bytes;
  bytes.reserve(raw.size());
  for (qsizetype i = 0; i < raw.size(); ++i) {
    const char c = raw.at(i);
    // Raw CR is refused as well as LF, so a line ended by CRLF fails in its last field.
    if (c == '\r' || c == '\n') {
      *error = QStringLiteral("field %1 holds a raw line break").arg(index);
      return false;
    }
    if (c != '\\') {
      bytes += c;
      continue;
    }
    // A backslash as the last byte has nothing to escape. For example, the field abc followed by a
    // backslash fails here.
    if (i + 1 == raw.size()) {
      *error = QStringLiteral("field %1 ends in a lone backslash").arg(index);
      return false;
    }
    switch (raw.at(++i)) {
      case '\\':
        bytes += '\\';
        break;
      case 't':
        bytes += '\t';
        break;
      case 'n':
        bytes += '\n';
        break;
      case 'r':
        bytes += '\r';
        break;
      default:
        *error = QStringLiteral("field %1 holds the unknown escape \"\\%2\"").arg(index).arg(QLatin1Char(raw.at(i)));
        return false;
    }
  }
  // Decodes the whole field at once. hasError catches invalid or truncated sequences, such as a
  // lone lead byte at the end.
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  *text = decoder.decode(bytes);
  if (decoder.hasError()) {
    *error = QStringLiteral("field %1 is not UTF-8 text").arg(index);
    return false;
  }
  return true;
}

// A decimal whole number from min to max: digits with an optional leading minus.
bool ReadNumber(QByteArrayView raw, qint64 min, qint64 max, qint64* value) {
  // Twenty characters fit the longest qint64 text, "-9223372036854775808", and anything longer is
  // refused before conversion.
  if (raw.isEmpty() || raw.size() > 20) return false;
  // The digit check refuses a plus sign, blanks and a bare "-". toLongLong then catches overflow,
  // and min and max apply the field's range. For example, "-0" and "007" pass as 0 and 7, while
  // "+5" and " 5" fail.
  qsizetype i = raw.at(0) == '-' ? 1 : 0;
  if (i == raw.size()) return false;
  for (qsizetype k = i; k < raw.size(); ++k)
    if (raw.at(k) < '0' || raw.at(k) > '9') return false;
  bool ok = false;
  const qint64 v = QByteArray(raw.data(), raw.size()).toLongLong(&ok, 10);
  if (!ok || v < min || v > max) return false;
  *value = v;
  return true;
}

// Holds one line's fields with its verb and error sink, so every failed check writes a message
// that names the verb. Field 0 is the verb itself, so count(2) means one field after it.
class Reader {
 public:
  Reader(QList<QByteArrayView> fields, const char* verb, QString* error)
      : m_fields(std::move(fields)), m_verb(verb), m_error(error) {}

  // For example, "START<TAB>3<TAB>4" checked with count(2) gives "START needs 1 field(s), got 2".
  bool count(qsizetype expected) {
    if (m_fields.size() == expected) return true;
    *m_error = QStringLiteral("%1 needs %2 field(s), got %3")
                   .arg(QLatin1String(m_verb))
                   .arg(expected - 1)
                   .arg(m_fields.size() - 1);
    return false;
  }
  bool number(int index, const char* what, qint64 min, qint64 max, qint64* value) {
    if (ReadNumber(m_fields.at(index), min, max, value)) return true;
    *m_error = QStringLiteral("%1: the %2 \"%3\" is not a whole number from %4 to %5")
                   .arg(QLatin1String(m_verb), QLatin1String(what), Shown(m_fields.at(index)))
                   .arg(min)
                   .arg(max);
    return false;
  }
  // Object and sequence fields sit at positions 1 and 2 in every message that has them, and both
  // must be at least 1.
  bool object(qint64* value) { return number(1, "object", 1, kIdMax, value); }
  bool seq(qint64* value) { return number(2, "sequence number", 1, kIdMax, value); }
  bool text(int index, QString* value) {
    QString why;
    if (Unescape(m_fields.at(index), index, value, &why)) return true;
    *m_error = QLatin1String(m_verb) + QStringLiteral(": ") + why;
    return false;
  }
  QByteArrayView raw(int index) const { return m_fields.at(index); }
  qsizetype size() const { return m_fields.size(); }
  void fail(const QString& why) { *m_error = QLatin1String(m_verb) + QStringLiteral(": ") + why; }

 private:
  QList<QByteArrayView> m_fields;
  const char* m_verb;
  QString* m_error;
};

// Fills only the members that the kind carries. Each && chain stops at the first failed check,
// whose error is already written.
bool ParseFields(Kind kind, Reader& r, Message* m) {
  switch (kind) {
    case Kind::Create:
    case Kind::Start:
    case Kind::Stop:
    case Kind::Release:
      return r.count(2) && r.object(&m->object);
    case Kind::Set: {
      if (!r.count(4) || !r.object(&m->object)) return false;
      const QByteArrayView name = r.raw(2);
      for (const auto& [property, text] : kProperties) {
        if (name != QByteArrayView(text)) continue;
        m->property = property;
        // TimeZone is the only numeric property, and every other value is escaped text.
        if (property == Property::TimeZone) return r.number(3, "time zone", kLongMin, kLongMax, &m->number);
        return r.text(3, &m->text);
      }
      r.fail(QStringLiteral("unknown property \"%1\"").arg(Shown(name)));
      return false;
    }
    case Kind::List: {
      // With fewer than three fields, count(3) runs only to write its error message.
      if (r.size() < 3) return r.count(3);
      qint64 n = 0;
      // The count is range-checked before it sets the expected field count, so a wrong count fails
      // as a mismatch and never reads past the fields. For example, "LIST<TAB>1<TAB>2<TAB>a<TAB>b"
      // needs 3 + 2 = 5 fields.
      if (!r.object(&m->object) || !r.number(2, "count", 0, kMaxLineBytes, &n) || !r.count(3 + n)) return false;
      m->items.reserve(n);
      for (int i = 0; i < n; ++i) {
        QString item;
        if (!r.text(3 + i, &item)) return false;
        m->items.append(item);
      }
      return true;
    }
    case Kind::Ack:
      return r.count(3) && r.object(&m->object) && r.seq(&m->seq);
    case Kind::Answer:
      return r.count(4) && r.object(&m->object) && r.seq(&m->seq) &&
             r.number(3, "result", kLongMin, kLongMax, &m->number);
    case Kind::Hello:
      // Only requires a positive version. The client compares it with kVersion when it handles the
      // message.
      return r.count(2) && r.number(1, "version", 1, kLongMax, &m->number);
    case Kind::Beat:
      return r.count(1);
    case Kind::Status:
      return r.count(6) && r.object(&m->object) && r.seq(&m->seq) &&
             r.number(3, "code", kLongMin, kLongMax, &m->number) &&
             r.number(4, "parameter", kLongMin, kLongMax, &m->parameter) && r.text(5, &m->text);
    case Kind::Error:
      return r.count(4) && r.object(&m->object) && r.seq(&m->seq) && r.text(3, &m->text);
    case Kind::MsgBox:
      return r.count(6) && r.object(&m->object) && r.seq(&m->seq) &&
             r.number(3, "style", kLongMin, kLongMax, &m->number) && r.text(4, &m->title) && r.text(5, &m->text);
    case Kind::Fault:
      return r.count(2) && r.text(1, &m->text);
  }
  // Reached only for a value outside the Kind enumerators.
  return false;
}

}  // namespace

// Lists the server-sent kinds, and every other kind counts as client-sent.
Direction DirectionOf(Kind kind) {
  switch (kind) {
    case Kind::Hello:
    case Kind::Beat:
    case Kind::Status:
    case Kind::Error:
    case Kind::MsgBox:
    case Kind::Fault:
      return Direction::ToClient;
    default:
      return Direction::ToServer;
  }
}

QString PropertyName(Property property) {
  for (const auto& [p, text] : kProperties)
    if (p == property) return QString::fromLatin1(text);
  return QString();
}

namespace {
// Sets the kind and numeric members. The factories then fill text, title, items and property where
// their kind uses them.
Message Make(Kind kind, qint64 object = 0, qint64 seq = 0, qint64 number = 0, qint64 parameter = 0) {
  Message m;
  m.kind = kind;
  m.object = object;
  m.seq = seq;
  m.number = number;
  m.parameter = parameter;
  return m;
}
}  // namespace

Message Message::create(qint64 object) { return Make(Kind::Create, object); }
Message Message::set(qint64 object, Property property, const QString& value) {
  Message m = Make(Kind::Set, object);
  m.property = property;
  m.text = value;
  return m;
}
// The value goes in number and text stays empty, because Encode writes number for TimeZone.
Message Message::setTimeZone(qint64 object, qint64 hours) {
  Message m = Make(Kind::Set, object, 0, hours);
  m.property = Property::TimeZone;
  return m;
}
Message Message::list(qint64 object, const QStringList& items) {
  Message m = Make(Kind::List, object);
  m.items = items;
  return m;
}
Message Message::start(qint64 object) { return Make(Kind::Start, object); }
Message Message::stop(qint64 object) { return Make(Kind::Stop, object); }
Message Message::release(qint64 object) { return Make(Kind::Release, object); }
Message Message::ack(qint64 object, qint64 seq) { return Make(Kind::Ack, object, seq); }
Message Message::answer(qint64 object, qint64 seq, qint64 result) { return Make(Kind::Answer, object, seq, result); }
Message Message::hello(qint64 version) { return Make(Kind::Hello, 0, 0, version); }
Message Message::beat() { return Make(Kind::Beat); }
Message Message::status(qint64 object, qint64 seq, qint64 code, const QString& text, qint64 parameter) {
  Message m = Make(Kind::Status, object, seq, code, parameter);
  m.text = text;
  return m;
}
Message Message::error(qint64 object, qint64 seq, const QString& text) {
  Message m = Make(Kind::Error, object, seq);
  m.text = text;
  return m;
}
Message Message::msgBox(qint64 object, qint64 seq, qint64 style, const QString& title, const QString& prompt) {
  Message m = Make(Kind::MsgBox, object, seq, style);
  m.title = title;
  m.text = prompt;
  return m;
}
Message Message::fault(const QString& text) {
  Message m = Make(Kind::Fault);
  m.text = text;
  return m;
}

// Writes fields in the order that ParseFields reads them for the same kind. Their count must
// match, or the receiving side refuses the line.
QByteArray Encode(const Message& m) {
  QByteArray out(VerbOf(m.kind));
  auto field = [&out](const QString& text) {
    out += '\t';
    AppendEscaped(out, text);
  };
  auto number = [&out](qint64 value) {
    out += '\t';
    out += QByteArray::number(value);
  };
  switch (m.kind) {
    case Kind::Create:
    case Kind::Start:
    case Kind::Stop:
    case Kind::Release:
      number(m.object);
      break;
    case Kind::Set:
      number(m.object);
      field(PropertyName(m.property));
      if (m.property == Property::TimeZone)
        number(m.number);
      else
        field(m.text);
      break;
    case Kind::List:
      number(m.object);
      // The item count comes before the items, so an empty list encodes as LIST, obj and 0.
      number(m.items.size());
      for (const QString& item : m.items) field(item);
      break;
    case Kind::Ack:
      number(m.object);
      number(m.seq);
      break;
    case Kind::Answer:
      number(m.object);
      number(m.seq);
      number(m.number);
      break;
    case Kind::Hello:
      number(m.number);
      break;
    case Kind::Beat:
      break;
    case Kind::Status:
      number(m.object);
      number(m.seq);
      number(m.number);
      number(m.parameter);
      field(m.text);
      break;
    case Kind::Error:
      number(m.object);
      number(m.seq);
      field(m.text);
      break;
    case Kind::MsgBox:
      number(m.object);
      number(m.seq);
      number(m.number);
      field(m.title);
      field(m.text);
      break;
    case Kind::Fault:
      field(m.text);
      break;
  }
  out += '\n';
  return out;
}

bool Parse(QByteArrayView line, Direction direction, Message* message, QString* error) {
  // The length is checked before splitting, so an oversized line never builds a field list.
  if (line.size() > kMaxLineBytes) {
    *error = QStringLiteral("the line is longer than %1 bytes").arg(kMaxLineBytes);
    return false;
  }
  QList<QByteArrayView> fields;
  // Each TAB starts a new field, so two adjacent TABs give an empty field and a trailing TAB gives
  // an empty last one. There is always at least one field.
  for (qsizetype start = 0;;) {
    const qsizetype tab = line.indexOf('\t', start);
    fields.append(tab < 0 ? line.sliced(start) : line.sliced(start, tab - start));
    if (tab < 0) break;
    start = tab + 1;
  }
  const QByteArrayView verb = fields.first();
  const VerbInfo* info = nullptr;
  for (const VerbInfo& v : kVerbs)
    if (verb == QByteArrayView(v.verb)) info = &v;
  if (!info) {
    *error =
        verb.isEmpty() ? QStringLiteral("empty message") : QStringLiteral("unknown message \"%1\"").arg(Shown(verb));
    return false;
  }
  // Refuses a message sent the wrong way, such as a START read from the server.
  if (DirectionOf(info->kind) != direction) {
    *error = QStringLiteral("%1 is not sent by the %2")
                 .arg(QLatin1String(info->verb),
                      direction == Direction::ToServer ? QStringLiteral("client") : QStringLiteral("server"));
    return false;
  }
  Message m;
  m.kind = info->kind;
  Reader reader(fields, info->verb, error);
  // *message is written only on success. On failure the caller's Message keeps its old content.
  if (!ParseFields(info->kind, reader, &m)) return false;
  *message = std::move(m);
  return true;
}

// m_pos marks the first unread byte, so taking several lines from one chunk does not shift the
// buffer each time. The consumed prefix is removed only when no whole line remains.
bool LineBuffer::takeLine(QByteArray* line, QString* error) {
  const qsizetype lf = m_buffer.indexOf('\n', m_pos);
  if (lf < 0) {
    // With no LF yet, a partial line already past the limit is refused at once instead of growing
    // without bound.
    if (m_buffer.size() - m_pos > kMaxLineBytes) {
      *error = QStringLiteral("a line is longer than %1 bytes").arg(kMaxLineBytes);
      return false;
    }
    if (m_pos > 0) {
      m_buffer.remove(0, m_pos);
      m_pos = 0;
    }
    return false;
  }
  // A line of exactly kMaxLineBytes (16777216) bytes before its LF is accepted, and one byte more
  // is refused. m_pos does not advance, so later calls report the same error.
  if (lf - m_pos > kMaxLineBytes) {
    *error = QStringLiteral("a line is longer than %1 bytes").arg(kMaxLineBytes);
    return false;
  }
  *line = m_buffer.mid(m_pos, lf - m_pos);
  m_pos = lf + 1;
  // Once everything is consumed the buffer is emptied, so a chunk made only of whole lines leaves
  // nothing behind.
  if (m_pos == m_buffer.size()) {
    m_buffer.clear();
    m_pos = 0;
  }
  return true;
}

}  // namespace dlprotocol
