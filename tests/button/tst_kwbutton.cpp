// KwButton: layout in twips, focus colours, Click from mouse and keys, properties with their
// change notifications, and the saved properties.
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "button/kwbutton.h"
#include "button/kwpropertybag.h"
#include "common/testenv.h"
#include "platform/ole.h"

namespace {

// Both helpers look up the button's parts by object name and return null when no child has that
// name; partsAndDesignState checks both exist before any other test uses them.
QLabel* captionOf(KwButton& b) { return b.findChild<QLabel*>(QStringLiteral("lblCaption")); }
QWidget* frameOf(KwButton& b) { return b.findChild<QWidget*>(QStringLiteral("shpFrame")); }

QColor Ole(quint32 bgr) { return platform::OleColor(bgr); }

}  // namespace

class TestKwButton : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls initTestCase once before the first test function and cleanupTestCase once after
  // the last, so every test shares one TestEnv.
  void initTestCase() { m_env = std::make_unique<testsupport::TestEnv>(); }
  void cleanupTestCase() { m_env.reset(); }

  void partsAndDesignState();
  void captionPosition_data();
  void captionPosition();
  void layoutAppliesRoundedTwips_data();
  void layoutAppliesRoundedTwips();
  void captionWriteRecentresAtOnce();
  void focusLook_data();
  void focusLook();
  void keys_data();
  void keys();
  void mouseClicks();
  void enabledFollowsWidgetState();
  void changeNames();
  void borderWidthLimits_data();
  void borderWidthLimits();
  void hideShowOnlyParts();
  void writePropertiesOrderAndDefaults();
  void readPropertiesOrderAndDefaults();
  void savedPropertiesRoundTrip();
  void readPropertiesKeepsInvalidValuesOut();

 private:
  std::unique_ptr<testsupport::TestEnv> m_env;
};

// A fresh button, never shown or resized, must already have both parts and every design-time
// default.
void TestKwButton::partsAndDesignState() {
  KwButton b;
  QVERIFY(frameOf(b));
  QVERIFY(captionOf(b));
  QCOMPARE(b.Caption(), QStringLiteral("Label1"));
  QVERIFY(b.Enabled());
  QVERIFY(b.HoverOn());
  QCOMPARE(b.BorderWidth(), 2);
  QCOMPARE(b.Alignment(), int(KwButton::Center));
  QCOMPARE(b.ForeColor(), QColor(Qt::black));
  QVERIFY(b.Font().bold());
  QCOMPARE(b.Font().pointSizeF(), 8.25);
  QCOMPARE(b.focusPolicy(), Qt::StrongFocus);
  QCOMPARE(b.frameFillColor(), Ole(0xC0E0FF));
  QCOMPARE(b.frameBorderColor(), Ole(0x80C0FF));
  // 80 x 25 pixels is 1200 x 375 twips at 15 twips per pixel, the size the caption layout rows
  // below assume.
  QCOMPARE(b.size(), QSize(80, 25));
  QCOMPARE(frameOf(b)->geometry(), QRect(0, 0, 80, 25));
}

// Traced with a 1200 x 375 container and a 600 x 195 caption: centre is (1200 - 600) / 2 + 10 =
// 310, left is a fixed 80, right is 1200 - 600 - 80 = 520, and top is 375 / 2 - 195 / 2 = 90 for
// every alignment.
void TestKwButton::captionPosition_data() {
  QTest::addColumn<int>("alignment");
  QTest::addColumn<double>("left");
  QTest::addColumn<double>("top");
  QTest::newRow("centre") << int(KwButton::Center) << 310.0 << 90.0;
  QTest::newRow("left") << int(KwButton::LeftJustify) << 80.0 << 90.0;
  QTest::newRow("right") << int(KwButton::RightJustify) << 520.0 << 90.0;
}

void TestKwButton::captionPosition() {
  QFETCH(int, alignment);
  QFETCH(double, left);
  QFETCH(double, top);
  // CaptionPositionTwips is static, so the arithmetic is checked without building a widget.
  const QPointF p = KwButton::CaptionPositionTwips(QSizeF(1200, 375), QSizeF(600, 195), alignment);
  QCOMPARE(p.x(), left);
  QCOMPARE(p.y(), top);
}

void TestKwButton::layoutAppliesRoundedTwips_data() {
  QTest::addColumn<int>("alignment");
  QTest::addColumn<double>("leftTwips");
  QTest::addColumn<QPoint>("labelPos");
  // 310 twips = 20.67 px -> 21; 90 twips = 6 px; 520 twips = 34.67 px -> 35.
  QTest::newRow("centre") << int(KwButton::Center) << 310.0 << QPoint(21, 6);
  // 80 twips is 5.33 px, which rounds to 5.
  QTest::newRow("left") << int(KwButton::LeftJustify) << 80.0 << QPoint(5, 6);
  QTest::newRow("right") << int(KwButton::RightJustify) << 520.0 << QPoint(35, 6);
}

void TestKwButton::layoutAppliesRoundedTwips() {
  QFETCH(int, alignment);
  QFETCH(double, leftTwips);
  QFETCH(QPoint, labelPos);
  KwButton b;
  // Fixing the label size keeps the twips values independent of the installed fonts.
  captionOf(b)->setFixedSize(40, 13);  // 600 x 195 twips, whatever the font
  b.resize(80, 25);                    // 1200 x 375 twips
  b.show();
  // Waiting for exposure lets the first layout run before the caption position is read.
  QVERIFY(QTest::qWaitForWindowExposed(&b));
  QVERIFY(b.setAlignment(alignment));
  QCOMPARE(b.captionLeftTwips(), leftTwips);
  QCOMPARE(b.captionTopTwips(), 90.0);
  QCOMPARE(captionOf(b)->pos(), labelPos);
  // A resize lays the parts out again.
  b.resize(100, 31);
  QCOMPARE(frameOf(b)->geometry(), QRect(0, 0, 100, 31));
  QCOMPARE(b.captionTopTwips(), 31 * 15 / 2.0 - 195 / 2.0);
}

// Changing Caption must resize the label to its text and place it again at once, without waiting
// for a resize of the button.
void TestKwButton::captionWriteRecentresAtOnce() {
  KwButton b;
  b.resize(200, 25);
  b.setCaption(QStringLiteral("Go"));
  const int shortWidth = captionOf(b)->width();
  b.setCaption(QStringLiteral("Start Download"));
  QLabel* cap = captionOf(b);
  QVERIFY(cap->width() > shortWidth);  // sized to its text
  // The expected position comes from the same static function and the label's current size, so the
  // check holds for any font; 200 px gives a 3000-twip width.
  const QPointF expected = KwButton::CaptionPositionTwips(
      QSizeF(200 * 15, 25 * 15), QSizeF(cap->width() * 15, cap->height() * 15), KwButton::Center);
  QCOMPARE(b.captionLeftTwips(), expected.x());
  QCOMPARE(cap->pos(), QPoint(platform::TwipsToPixels(expected.x()), platform::TwipsToPixels(expected.y())));
  // Centred: equal space on both sides, give or take the 10 twips nudge and rounding.
  QVERIFY(qAbs(cap->x() - (200 - cap->x() - cap->width())) <= 3);
}

// With hover on, the focused button turns to fill 0x80C0FF and border 0x0080FF. With hover off,
// its focused colours equal the resting ones, fill 0xC0E0FF and border 0x80C0FF.
void TestKwButton::focusLook_data() {
  QTest::addColumn<bool>("hoverOn");
  QTest::addColumn<QColor>("focusFill");
  QTest::addColumn<QColor>("focusBorder");
  QTest::newRow("hover on") << true << Ole(0x80C0FF) << Ole(0x0080FF);
  QTest::newRow("hover off") << false << Ole(0xC0E0FF) << Ole(0x80C0FF);
}

void TestKwButton::focusLook() {
  QFETCH(bool, hoverOn);
  QFETCH(QColor, focusFill);
  QFETCH(QColor, focusBorder);
  // Two buttons in one active window let focus move from one to the other; focus is only given
  // inside an active window.
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* first = new KwButton(&window);
  auto* second = new KwButton(&window);
  layout->addWidget(first);
  layout->addWidget(second);
  first->setHoverOn(hoverOn);
  window.show();
  window.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&window));

  first->setFocus();
  // Focus changes arrive as events, so QTRY_VERIFY polls until they have been delivered.
  QTRY_VERIFY(first->hasFocus());
  QCOMPARE(first->frameFillColor(), focusFill);
  QCOMPARE(first->frameBorderColor(), focusBorder);

  second->setFocus();
  QTRY_VERIFY(second->hasFocus());
  QCOMPARE(first->frameFillColor(), Ole(0xC0E0FF));
  QCOMPARE(first->frameBorderColor(), Ole(0x80C0FF));
  // The second button keeps the default hover on, so its focused fill is the highlight colour.
  QCOMPARE(second->frameFillColor(), Ole(0x80C0FF));

  // Disabling keeps the colours; the focused button loses its highlight only with the focus.
  second->setEnabled(false);
  QCOMPARE(second->Enabled(), false);
  // Disabling the focused button may hand focus to the first one, so either colour is accepted
  // depending on where focus went.
  QCOMPARE(first->frameFillColor(), first->hasFocus() ? focusFill : Ole(0xC0E0FF));
}

// Only Return and keypad Enter raise Click. Space and letters never do, and a disabled button
// raises nothing.
void TestKwButton::keys_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<bool>("enabled");
  QTest::addColumn<int>("clicks");
  QTest::newRow("Return") << int(Qt::Key_Return) << true << 1;
  QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << true << 1;
  QTest::newRow("Space") << int(Qt::Key_Space) << true << 0;
  QTest::newRow("letter") << int(Qt::Key_A) << true << 0;
  QTest::newRow("Return disabled") << int(Qt::Key_Return) << false << 0;
  QTest::newRow("Space disabled") << int(Qt::Key_Space) << false << 0;
}

void TestKwButton::keys() {
  QFETCH(int, key);
  QFETCH(bool, enabled);
  QFETCH(int, clicks);
  KwButton b;
  b.setEnabled(enabled);
  QSignalSpy spy(&b, &KwButton::Click);
  // keyClick delivers straight to the widget, so the button need not be shown.
  QTest::keyClick(&b, Qt::Key(key));
  QCOMPARE(spy.count(), clicks);
}

void TestKwButton::mouseClicks() {
  KwButton b;
  b.setCaption(QStringLiteral("Start Finder"));
  b.show();
  QVERIFY(QTest::qWaitForWindowExposed(&b));
  QSignalSpy spy(&b, &KwButton::Click);

  // (2, 2) lies inside the frame but outside the caption.
  QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(2, 2));
  QCOMPARE(spy.count(), 1);
  // On the caption: the click reaches the control.
  QTest::mouseClick(&b, Qt::LeftButton, {}, captionOf(b)->geometry().center());
  QCOMPARE(spy.count(), 2);
  // Released outside: no click.
  QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(2, 2));
  // (200, 200) is outside the 80 x 25 button, so the press is abandoned.
  QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(200, 200));
  QCOMPARE(spy.count(), 2);
  // The right button does not click.
  QTest::mouseClick(&b, Qt::RightButton, {}, QPoint(2, 2));
  QCOMPARE(spy.count(), 2);
  // A double click is one click, not two: the events a real one sends are press, release,
  // press, double-click and release.
  QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(2, 2));
  QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(2, 2));
  QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(2, 2));
  QTest::mouseDClick(&b, Qt::LeftButton, {}, QPoint(2, 2));
  QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(2, 2));
  QCOMPARE(spy.count(), 3);

  b.setEnabled(false);
  QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(2, 2));
  QCOMPARE(spy.count(), 3);
  b.setEnabled(true);
  QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(2, 2));
  QCOMPARE(spy.count(), 4);
  // A press held while the button is disabled and enabled again is no click on release.
  QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(2, 2));
  b.setEnabled(false);
  b.setEnabled(true);
  QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(2, 2));
  QCOMPARE(spy.count(), 4);
}

void TestKwButton::enabledFollowsWidgetState() {
  QWidget host;
  KwButton* b = new KwButton(&host);
  // Switched through the QWidget interface: the caption follows.
  static_cast<QWidget*>(b)->setEnabled(false);
  QVERIFY(!b->Enabled());
  QVERIFY(!captionOf(*b)->isEnabled());
  static_cast<QWidget*>(b)->setEnabled(true);
  QVERIFY(b->Enabled());
  QVERIFY(captionOf(*b)->isEnabled());
  // A disabled host disables the control, but the control's own Enabled stays True.
  host.setEnabled(false);
  QVERIFY(!b->isEnabled());
  QVERIFY(b->Enabled());
  QSignalSpy spy(b, &KwButton::Click);
  QTest::keyClick(b, Qt::Key_Return);
  QCOMPARE(spy.count(), 0);
  host.setEnabled(true);
  QVERIFY(b->isEnabled());
}

void TestKwButton::changeNames() {
  KwButton b;
  // Each accepted setter emits one propertyChanged with the property's name, in call order; the
  // exact strings are compared.
  QSignalSpy spy(&b, &KwButton::propertyChanged);
  b.setCaption(QStringLiteral("Exit"));
  b.setEnabled(false);
  b.setFont(QFont(QStringLiteral("Sans Serif"), 10));
  b.setForeColor(Qt::blue);
  b.setHoverOn(false);
  QVERIFY(b.setBorderWidth(3));
  QVERIFY(b.setAlignment(KwButton::LeftJustify));
  // Alignment 3 is refused, returns false, leaves LeftJustify in place and emits nothing.
  QVERIFY(!b.setAlignment(3));  // refused: no notification
  QStringList names;
  for (const auto& args : spy) names << args.at(0).toString();
  QCOMPARE(names, QStringList({"Caption", "Enabled", "Font", "ForeColor", "HoverOn", "BorderWidth ", "Aligment"}));
  QCOMPARE(b.Alignment(), int(KwButton::LeftJustify));
  QCOMPARE(b.ForeColor(), QColor(Qt::blue));
  QCOMPARE(b.Font().pointSize(), 10);
}

// Kept widths run from 1 to 32767, the largest signed 16-bit value. Values outside the 16-bit
// range give "Overflow", and 0 gives "Invalid property value".
void TestKwButton::borderWidthLimits_data() {
  QTest::addColumn<qint32>("width");
  QTest::addColumn<bool>("kept");
  QTest::addColumn<QString>("error");
  QTest::newRow("1") << 1 << true << QString();
  QTest::newRow("32767") << 32767 << true << QString();
  QTest::newRow("32768") << 32768 << false << QStringLiteral("Overflow");
  QTest::newRow("100000") << 100000 << false << QStringLiteral("Overflow");
  QTest::newRow("-40000") << -40000 << false << QStringLiteral("Overflow");
  QTest::newRow("0") << 0 << false << QStringLiteral("Invalid property value");
}

void TestKwButton::borderWidthLimits() {
  QFETCH(qint32, width);
  QFETCH(bool, kept);
  QFETCH(QString, error);
  KwButton b;
  QSignalSpy spy(&b, &KwButton::propertyChanged);
  // Starting from "stale" proves a successful write clears the message to an empty string.
  QString err = QStringLiteral("stale");
  QCOMPARE(b.setBorderWidth(width, &err), kept);
  QCOMPARE(err, error);
  // A refused width leaves the default 2 and sends no notification.
  QCOMPARE(b.BorderWidth(), kept ? width : 2);
  QCOMPARE(spy.count(), kept ? 1 : 0);
}

// Hide and Show switch only the frame and caption. The widget itself stays visible and enabled and
// still raises Click.
void TestKwButton::hideShowOnlyParts() {
  KwButton b;
  b.show();
  QVERIFY(QTest::qWaitForWindowExposed(&b));
  b.Hide();
  QVERIFY(!frameOf(b)->isVisible());
  QVERIFY(!captionOf(b)->isVisible());
  QVERIFY(b.isVisible());
  QVERIFY(b.Enabled());
  QSignalSpy spy(&b, &KwButton::Click);
  QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(2, 2));
  QCOMPARE(spy.count(), 1);
  b.Show();
  QVERIFY(frameOf(b)->isVisible());
  QVERIFY(captionOf(b)->isVisible());
}

void TestKwButton::writePropertiesOrderAndDefaults() {
  QWidget host;
  KwButton* b = new KwButton(&host);
  // The host's font is the ambient font here, so Font counts as a default value.
  b->setFont(host.font());  // equal to the ambient font: not stored
  KwPropertyBag bag;
  b->WriteProperties(bag);
  // writeOrder lists every property visited, even those not stored, while the bag itself stays
  // empty.
  QCOMPARE(bag.writeOrder(),
           QStringList({"Font", "Enabled", "Caption", "HoverOn", "BorderWidth", "ForeColor", "Alignment"}));
  QVERIFY(bag.isEmpty());  // every value is at its default

  // Only values that differ from their defaults are stored.
  b->setCaption(QStringLiteral("Label1"));
  b->setEnabled(false);
  b->setHoverOn(false);
  QVERIFY(b->setBorderWidth(4));
  b->setForeColor(Ole(0x0000FF));
  QVERIFY(b->setAlignment(KwButton::RightJustify));
  KwPropertyBag changed;
  changed.setValue("Caption", QStringLiteral("stale"));  // a value back at its default is dropped
  b->WriteProperties(changed);
  // The stored keys keep the write order, minus Font and Caption, which are at their defaults.
  QCOMPARE(changed.keys(), QStringList({"Enabled", "HoverOn", "BorderWidth", "ForeColor", "Alignment"}));
  QCOMPARE(changed.value("Enabled"), QVariant(false));
  QCOMPARE(changed.value("BorderWidth").toInt(), 4);
  QCOMPARE(changed.value("ForeColor").toUInt(), 0x0000FFu);
  // RightJustify is saved as 1.
  QCOMPARE(changed.value("Alignment").toInt(), 1);
}

// Reading an empty bag resets every property to its default. The default font is the ambient one,
// here the host's Sans Serif 11.
void TestKwButton::readPropertiesOrderAndDefaults() {
  QWidget host;
  QFont ambient(QStringLiteral("Sans Serif"), 11);
  host.setFont(ambient);
  KwButton* b = new KwButton(&host);
  b->setCaption(QStringLiteral("x"));
  b->setHoverOn(false);
  QVERIFY(b->setBorderWidth(5));
  QVERIFY(b->setAlignment(KwButton::LeftJustify));
  b->setEnabled(false);
  KwPropertyBag bag;
  QVERIFY(b->ReadProperties(bag));
  // Reading visits the properties in a different order from writing.
  QCOMPARE(bag.readOrder(),
           QStringList({"Font", "Caption", "Enabled", "Alignment", "ForeColor", "HoverOn", "BorderWidth"}));
  QCOMPARE(b->Font(), host.font());
  QCOMPARE(b->Caption(), QStringLiteral("Label1"));
  QVERIFY(b->Enabled());
  // A loaded Enabled also sets the widget's enabled state.
  QVERIFY(b->isEnabled());
  QCOMPARE(b->Alignment(), int(KwButton::Center));
  QCOMPARE(b->ForeColor(), QColor(Qt::black));
  QVERIFY(b->HoverOn());
  QCOMPARE(b->BorderWidth(), 2);
}

void TestKwButton::savedPropertiesRoundTrip() {
  QWidget host;
  KwButton* source = new KwButton(&host);
  source->setCaption(QStringLiteral("Stop Download"));
  source->setEnabled(false);
  source->setHoverOn(false);
  QVERIFY(source->setBorderWidth(3));
  source->setForeColor(Ole(0x008000));
  QVERIFY(source->setAlignment(KwButton::RightJustify));
  KwPropertyBag bag;
  source->WriteProperties(bag);

  KwButton* copy = new KwButton(&host);
  copy->resize(120, 25);
  QVERIFY(copy->ReadProperties(bag));
  QCOMPARE(copy->Font(), source->Font());
  QCOMPARE(copy->Caption(), QStringLiteral("Stop Download"));
  QVERIFY(!copy->Enabled());
  QVERIFY(!copy->isEnabled());
  QVERIFY(!copy->HoverOn());
  QCOMPARE(copy->BorderWidth(), 3);
  QCOMPARE(copy->ForeColor(), Ole(0x008000));
  QCOMPARE(copy->Alignment(), int(KwButton::RightJustify));
  // Laid out for the loaded caption and alignment.
  QLabel* cap = captionOf(*copy);
  // Right justification traced: 1800 - caption width in twips - 80.
  QCOMPARE(copy->captionLeftTwips(), 120 * 15 - cap->width() * 15 - 80.0);
}

// ReadProperties returns false when any value is refused, yet still applies the valid ones. A
// width of 40000 and alignment 7 leave their defaults of 2 and Center.
void TestKwButton::readPropertiesKeepsInvalidValuesOut() {
  KwButton b;
  KwPropertyBag bag;
  bag.setValue("Caption", QStringLiteral("Refresh Index"));
  bag.setValue("BorderWidth", 40000);
  bag.setValue("Alignment", 7);
  bag.setValue("ForeColor", QColor(Qt::red));  // a colour object is taken as well
  QVERIFY(!b.ReadProperties(bag));
  QCOMPARE(b.Caption(), QStringLiteral("Refresh Index"));
  QCOMPARE(b.BorderWidth(), 2);
  QCOMPARE(b.Alignment(), int(KwButton::Center));
  QCOMPARE(b.ForeColor(), QColor(Qt::red));
}

// QTEST_MAIN provides main and creates the application object the widget tests need.
QTEST_MAIN(TestKwButton)
#include "tst_kwbutton.moc"
