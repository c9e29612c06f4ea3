#pragma once
// The line protocol between Vantrel and its download server KwDownloader, spoken over the
// server's standard input (client to server) and standard output (server to client).
//
// One message per line, ended by a single LF. A line is a verb and its fields, separated by
// single TAB characters. Inside a field a backslash starts an escape: "\\" backslash, "\t" TAB,
// "\n" LF, "\r" CR; a raw TAB is a separator and a raw CR or LF, any other escape, a field
// ending in a lone backslash, text that is not UTF-8 and a line longer than kMaxLineBytes are
// malformed. Numbers are decimal integers without blanks or a plus sign. Every message has a
// fixed number of fields, except LIST whose count field gives the number of items after it.
//
// Client to server:
//   CREATE  obj                       creates object obj (an id above every id created before)
//   SET     obj property value        writes a property: ID, TimeZone (a 32-bit integer),
//                                     WorkingFolder, DowloaderID, URL or TempFolderName
//   LIST    obj count item...         writes StockDownloadList: count items follow
//   START   obj                       StartDownload
//   STOP    obj                       StopDownload
//   RELEASE obj                       drops the object: it sends no further event, and an
//                                     event or box it waits on returns at once
//   ACK     obj seq                   the Status or Error event seq has been handled
//   ANSWER  obj seq result            the answer of message box seq
// Server to client:
//   HELLO   version                   first line, kVersion
//   BEAT                              heartbeat, about every second
//   STATUS  obj seq code param text   a Status event; the object waits for ACK obj seq
//   ERROR   obj seq text              an Error event; the object waits for ACK obj seq
//   MSGBOX  obj seq style title prompt  a message box; the object waits for ANSWER obj seq
//   FAULT   text                      the server refused a line of the client
//
// Properties are write-only: no message reads one back. Sequence numbers are positive and
// grow with every event or box of the connection.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace dlprotocol {

inline constexpr int kVersion = 1;
// The longest line either side accepts, LF excluded.
inline constexpr qsizetype kMaxLineBytes = 16 * 1024 * 1024;

enum class Kind {
  // client to server
  Create,
  Set,
  List,
  Start,
  Stop,
  Release,
  Ack,
  Answer,
  // server to client
  Hello,
  Beat,
  Status,
  Error,
  MsgBox,
  Fault,
};

// Who may send a message of that kind.
enum class Direction { ToServer, ToClient };
Direction DirectionOf(Kind kind);

// The properties that SET writes.
enum class Property { ID, TimeZone, WorkingFolder, DowloaderID, URL, TempFolderName };
QString PropertyName(Property property);

struct Message {
  Kind kind = Kind::Beat;
  qint64 object = 0;                 // all but HELLO, BEAT, FAULT
  qint64 seq = 0;                    // STATUS, ERROR, MSGBOX, ACK, ANSWER
  qint64 number = 0;                 // HELLO version, STATUS code, MSGBOX style, ANSWER result, TimeZone value
  qint64 parameter = 0;              // STATUS param
  Property property = Property::ID;  // SET
  QString text;                      // SET value (not TimeZone), STATUS and ERROR text, MSGBOX prompt, FAULT text
  QString title;                     // MSGBOX title
  QStringList items;                 // LIST

  static Message create(qint64 object);
  static Message set(qint64 object, Property property, const QString& value);
  static Message setTimeZone(qint64 object, qint64 hours);
  static Message list(qint64 object, const QStringList& items);
  static Message start(qint64 object);
  static Message stop(qint64 object);
  static Message release(qint64 object);
  static Message ack(qint64 object, qint64 seq);
  static Message answer(qint64 object, qint64 seq, qint64 result);
  static Message hello(qint64 version = kVersion);
  static Message beat();
  static Message status(qint64 object, qint64 seq, qint64 code, const QString& text, qint64 parameter);
  static Message error(qint64 object, qint64 seq, const QString& text);
  static Message msgBox(qint64 object, qint64 seq, qint64 style, const QString& title, const QString& prompt);
  static Message fault(const QString& text);

  bool operator==(const Message&) const = default;
};

// The line of a message, LF included.
QByteArray Encode(const Message& message);

// Reads one line (without its LF) sent in the given direction. False with a description in
// *error when the line is malformed, names an unknown verb or property, carries the wrong
// number of fields or a number out of range, or is not sent in that direction.
bool Parse(QByteArrayView line, Direction direction, Message* message, QString* error);

// Splits a byte stream into lines. Bytes after the last LF wait for more.
class LineBuffer {
 public:
  void append(QByteArrayView bytes) { m_buffer.append(bytes); }
  // Takes the next whole line, without its LF. False when no whole line is there yet, or, with
  // *error set, when the line (or the part read so far) is longer than kMaxLineBytes.
  bool takeLine(QByteArray* line, QString* error);
  bool hasPartialLine() const { return m_pos < m_buffer.size(); }

 private:
  QByteArray m_buffer;
  qsizetype m_pos = 0;
};

}  // namespace dlprotocol
