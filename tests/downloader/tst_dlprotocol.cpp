// The line protocol between Vantrel and KwDownloader on its own: every message as it goes over
// the wire and back, malformed and unknown lines, and the splitting of a byte stream into lines.
#include <QtTest>

#include "downloader/protocol/protocol.h"

using dlprotocol::Direction;
using dlprotocol::Message;
using dlprotocol::Property;

// Registering both types lets QTest::addColumn and QFETCH carry them as column types; without it
// the data rows below would not compile.
Q_DECLARE_METATYPE(dlprotocol::Message)
Q_DECLARE_METATYPE(dlprotocol::Direction)

class TstDlProtocol : public QObject {
  Q_OBJECT

 private slots:
  // Each row pairs a message built by its factory with the exact bytes Encode must produce,
  // including the closing LF, so one row checks both directions.
  void everyMessage_data() {
    QTest::addColumn<Message>("message");
    QTest::addColumn<QByteArray>("line");

    // Texts that need escaping: TAB, LF, CR, backslash; and text beyond ASCII.
    const QString tricky = QStringLiteral("ABC\t(ABC.BK)\\n\r\n\u0e01");
    // The wire form escapes TAB as \t, backslash as \\, CR as \r and LF as \n, while text beyond
    // ASCII passes as its UTF-8 bytes unescaped; the literal backslash-n in the text becomes \\n
    // on the wire, which keeps it apart from the real LF that follows.
    const QByteArray trickyWire = "ABC\\t(ABC.BK)\\\\n\\r\\n\xe0\xb8\x81";

    QTest::newRow("CREATE") << Message::create(1) << QByteArray("CREATE\t1\n");
    QTest::newRow("SET text") << Message::set(2, Property::URL, tricky) << "SET\t2\tURL\t" + trickyWire + "\n";
    // An empty value still gets its TAB, so the line ends in an empty last field rather than
    // losing the field.
    QTest::newRow("SET empty") << Message::set(2, Property::ID, QString()) << QByteArray("SET\t2\tID\t\n");
    QTest::newRow("SET TimeZone") << Message::setTimeZone(3, -7) << QByteArray("SET\t3\tTimeZone\t-7\n");
    QTest::newRow("SET WorkingFolder") << Message::set(3, Property::WorkingFolder, QStringLiteral("/d/list.txt"))
                                       << QByteArray("SET\t3\tWorkingFolder\t/d/list.txt\n");
    QTest::newRow("SET DowloaderID") << Message::set(3, Property::DowloaderID, QStringLiteral("10"))
                                     << QByteArray("SET\t3\tDowloaderID\t10\n");
    QTest::newRow("SET TempFolderName") << Message::set(3, Property::TempFolderName, QStringLiteral("/d/$1$/"))
                                        << QByteArray("SET\t3\tTempFolderName\t/d/$1$/\n");
    // The count comes first and each item is its own field, so the empty middle item shows as two
    // TABs in a row; the parser uses the count to know how many fields to expect.
    QTest::newRow("LIST") << Message::list(4, {QStringLiteral("A:B:C"), QString(), tricky})
                          << "LIST\t4\t3\tA:B:C\t\t" + trickyWire + "\n";
    QTest::newRow("LIST empty") << Message::list(4, {}) << QByteArray("LIST\t4\t0\n");
    QTest::newRow("START") << Message::start(5) << QByteArray("START\t5\n");
    QTest::newRow("STOP") << Message::stop(5) << QByteArray("STOP\t5\n");
    QTest::newRow("RELEASE") << Message::release(5) << QByteArray("RELEASE\t5\n");
    // The sequence number is nine thousand million, past 32 bits, so this row fails if ACK's
    // sequence is narrowed.
    QTest::newRow("ACK") << Message::ack(5, 9000000000LL) << QByteArray("ACK\t5\t9000000000\n");
    QTest::newRow("ANSWER") << Message::answer(5, 2, 7) << QByteArray("ANSWER\t5\t2\t7\n");
    QTest::newRow("HELLO") << Message::hello() << QByteArray("HELLO\t1\n");
    QTest::newRow("BEAT") << Message::beat() << QByteArray("BEAT\n");
    // The last factory argument goes on the wire before the text, written in decimal: 0xC000
    // becomes 49152.
    QTest::newRow("STATUS") << Message::status(6, 3, 3, tricky, 0xC000)
                            << "STATUS\t6\t3\t3\t49152\t" + trickyWire + "\n";
    // The lowest 32-bit value is spelled -2147483647 - 1 because 2147483648 alone is not an int
    // literal; both ends of the Long range must round-trip.
    QTest::newRow("STATUS unknown code") << Message::status(6, 4, -2147483647 - 1, QString(), 2147483647)
                                         << QByteArray("STATUS\t6\t4\t-2147483648\t2147483647\t\n");
    QTest::newRow("ERROR") << Message::error(6, 5, QStringLiteral("Invalid ID Key"))
                           << QByteArray("ERROR\t6\t5\tInvalid ID Key\n");
    QTest::newRow("MSGBOX") << Message::msgBox(6, 6, 48, QStringLiteral(" Vantrel Downloader ID [7]"), tricky)
                            << "MSGBOX\t6\t6\t48\t Vantrel Downloader ID [7]\t" + trickyWire + "\n";
    // FAULT carries no object number, only its text.
    QTest::newRow("FAULT") << Message::fault(QStringLiteral("refused")) << QByteArray("FAULT\trefused\n");
  }

  // Parse gets the line without its LF, as LineBuffer hands lines over, and the direction comes
  // from the message kind so the check on who may send it passes; the parsed message must then
  // equal the original.
  void everyMessage() {
    QFETCH(Message, message);
    QFETCH(QByteArray, line);
    QCOMPARE(dlprotocol::Encode(message), line);

    Message back;
    QString error;
    QVERIFY2(dlprotocol::Parse(QByteArrayView(line).chopped(1), dlprotocol::DirectionOf(message.kind), &back, &error),
             qPrintable(error));
    QCOMPARE(back, message);
  }

  // The error column is only a prefix, checked with startsWith, so rows about bad numbers name the
  // start of the text and leave its ending free.
  void malformedLines_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<Direction>("direction");
    QTest::addColumn<QString>("error");

    const Direction in = Direction::ToServer;
    const Direction out = Direction::ToClient;
    QTest::newRow("empty") << QByteArray() << in << "empty message";
    QTest::newRow("unknown verb") << QByteArray("GET\t1\tID") << in << "unknown message \"GET\"";
    QTest::newRow("verb in lower case") << QByteArray("create\t1") << in << "unknown message \"create\"";
    // Only TAB separates fields, so with a blank the whole "CREATE 1" is taken as the verb.
    QTest::newRow("blank separator") << QByteArray("CREATE 1") << in << "unknown message \"CREATE 1\"";
    // The same verb is valid or not depending on direction: events go only to the client, requests
    // only to the server.
    QTest::newRow("event sent to the server")
        << QByteArray("STATUS\t1\t1\t0\t0\tx") << in << "STATUS is not sent by the client";
    QTest::newRow("request sent to the client") << QByteArray("CREATE\t1") << out << "CREATE is not sent by the server";
    QTest::newRow("missing field") << QByteArray("CREATE") << in << "CREATE needs 1 field(s), got 0";
    QTest::newRow("extra field") << QByteArray("ERROR\t1\t2\ttext\tmore") << out << "ERROR needs 3 field(s), got 4";
    QTest::newRow("field after BEAT") << QByteArray("BEAT\t") << out << "BEAT needs 0 field(s), got 1";
    // Object numbers start at 1: zero is refused like text, and so are signs and blanks in the
    // rows below.
    QTest::newRow("object 0") << QByteArray("START\t0") << in << "START: the object \"0\" is not a whole number";
    QTest::newRow("negative object") << QByteArray("STOP\t-3") << in << "STOP: the object \"-3\"";
    QTest::newRow("plus sign") << QByteArray("STOP\t+3") << in << "STOP: the object \"+3\"";
    QTest::newRow("blank in number") << QByteArray("STOP\t 3") << in << "STOP: the object \" 3\"";
    QTest::newRow("letters in number") << QByteArray("ACK\t3\t1x") << in << "ACK: the sequence number \"1x\"";
    // Twenty-one digits exceed any 64-bit value, so the overflow is reported as a bad number and
    // not wrapped.
    QTest::newRow("number too long") << QByteArray("ACK\t3\t123456789012345678901") << in
                                     << "ACK: the sequence number \"123456789012345678901\"";
    QTest::newRow("unknown property") << QByteArray("SET\t1\tColour\tred") << in << "SET: unknown property \"Colour\"";
    QTest::newRow("property case") << QByteArray("SET\t1\tid\tkey") << in << "SET: unknown property \"id\"";
    QTest::newRow("time zone not a number")
        << QByteArray("SET\t1\tTimeZone\tseven") << in << "SET: the time zone \"seven\" is not a whole number";
    // One past the largest 32-bit value is refused; the next row checks one below the smallest.
    QTest::newRow("time zone beyond a Long")
        << QByteArray("SET\t1\tTimeZone\t2147483648") << in << "SET: the time zone \"2147483648\"";
    QTest::newRow("status code beyond a Long")
        << QByteArray("STATUS\t1\t1\t-2147483649\t0\tx") << out << "STATUS: the code \"-2147483649\"";
    // Fields are counted after the verb from 1, so FAULT's text is field 1 and SET's value is
    // field 3.
    QTest::newRow("unknown escape") << QByteArray("FAULT\tbad\\q") << out
                                    << "FAULT: field 1 holds the unknown escape \"\\q\"";
    QTest::newRow("lone backslash") << QByteArray("ERROR\t1\t1\tends\\") << out
                                    << "ERROR: field 3 ends in a lone backslash";
    QTest::newRow("raw CR") << QByteArray("FAULT\ta\rb") << out << "FAULT: field 1 holds a raw line break";
    QTest::newRow("not UTF-8") << QByteArray("SET\t1\tURL\t\xff\xfe") << in << "SET: field 3 is not UTF-8 text";
    // LIST needs the object, the count and one field per item: a count of 2 means 4 fields, a
    // count of 0 means 2.
    QTest::newRow("list shorter than its count") << QByteArray("LIST\t1\t2\tA") << in << "LIST needs 4 field(s), got 3";
    QTest::newRow("list longer than its count") << QByteArray("LIST\t1\t0\tA") << in << "LIST needs 2 field(s), got 3";
    QTest::newRow("list without count") << QByteArray("LIST\t1") << in << "LIST needs 2 field(s), got 1";
    QTest::newRow("negative count") << QByteArray("LIST\t1\t-1") << in << "LIST: the count \"-1\"";
    QTest::newRow("other version field") << QByteArray("HELLO\tone") << out << "HELLO: the version \"one\"";
  }

  // The output starts as a known FAULT so the final compare proves that a failed Parse leaves it
  // unchanged.
  void malformedLines() {
    QFETCH(QByteArray, line);
    QFETCH(Direction, direction);
    QFETCH(QString, error);
    Message message = Message::fault(QStringLiteral("untouched"));
    QString why;
    QVERIFY(!dlprotocol::Parse(line, direction, &message, &why));
    QVERIFY2(why.startsWith(error), qPrintable(why));
    QCOMPARE(message, Message::fault(QStringLiteral("untouched")));
  }

  // Bytes arrive split at any point: "HEL" is held back until its LF arrives in the next append.
  void lineBuffer() {
    dlprotocol::LineBuffer buffer;
    QByteArray line;
    QString error;
    buffer.append("BEAT\nHEL");
    QVERIFY(buffer.takeLine(&line, &error));
    QCOMPARE(line, QByteArray("BEAT"));
    // An unfinished line is no error: takeLine returns false with an empty error and keeps the
    // bytes.
    QVERIFY(!buffer.takeLine(&line, &error));
    QVERIFY(error.isEmpty());
    QVERIFY(buffer.hasPartialLine());
    buffer.append("LO\t1\n\n");
    QVERIFY(buffer.takeLine(&line, &error));
    QCOMPARE(line, QByteArray("HELLO\t1"));
    // The second LF of "\n\n" yields an empty line, handed over as such, so Parse later reports it
    // as an empty message.
    QVERIFY(buffer.takeLine(&line, &error));
    QCOMPARE(line, QByteArray());
    QVERIFY(!buffer.hasPartialLine());

    // A line without end beyond the limit is an error, not a growing buffer.
    dlprotocol::LineBuffer endless;
    // Exactly kMaxLineBytes without an LF is still a line in progress; one byte more turns it into
    // an error.
    endless.append(QByteArray(dlprotocol::kMaxLineBytes, 'x'));
    QVERIFY(!endless.takeLine(&line, &error));
    QVERIFY(error.isEmpty());
    endless.append("x");
    QVERIFY(!endless.takeLine(&line, &error));
    QVERIFY2(error.contains(QStringLiteral("longer than")), qPrintable(error));
  }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TstDlProtocol)
#include "tst_dlprotocol.moc"
