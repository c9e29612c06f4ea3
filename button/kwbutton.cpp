/*
 * Implements KwButton by building a KwFrameShape that fills the control and a QLabel caption over
 * it, and by keeping most properties on those two children rather than in fields of its own. The
 * label holds the caption, font, alignment, colours and the caption's enabled state, and the frame
 * holds the border width and colours. Every change in the caption's size or alignment must be
 * followed by sizeCaptionToText and then layoutParts, because the layout reads the label's current
 * size. Saved properties are checked by the keep* helpers, which the public setters share; mouse
 * and Enter events end in Click().
 */
#include "kwbutton.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>

#include "platform/ole.h"

// The rectangle behind the caption: a solid fill with a solid border drawn inside its edges.
class KwFrameShape : public QWidget {
 public:
  explicit KwFrameShape(QWidget* parent) : QWidget(parent) {
    // Presses pass through to the KwButton underneath, so the frame never swallows the clicks that
    // raise Click.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // paintEvent covers every pixel of its rectangle, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

  QColor fillColor() const { return m_fill; }
  QColor borderColor() const { return m_border; }
  int borderWidth() const { return m_borderWidth; }

  void setColors(const QColor& fill, const QColor& border) {
    // applyLook runs on every focus change, so an unchanged pair returns here without a repaint.
    if (fill == m_fill && border == m_border) return;
    m_fill = fill;
    m_border = border;
    update();
  }
  void setBorderWidth(int width) {
    m_borderWidth = width;
    update();
  }

 protected:
  // Paints the border colour over the whole rectangle, then the fill over the rectangle inset by
  // the width: 80x25 pixels with width 2 leaves a 76x21 fill at (2,2). From width 13 on a height
  // of 25 the inset rectangle is invalid and the whole shape shows the border colour.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, m_border);
    // setBorderWidth can be called here without KwButton's check, so a negative width is drawn as
    // none.
    const int w = qMax(0, m_borderWidth);
    const QRect inner = r.adjusted(w, w, -w, -w);
    if (inner.isValid()) p.fillRect(inner, m_fill);
  }

 private:
  QColor m_fill;
  QColor m_border;
  int m_borderWidth = KwButton::kDefaultBorderWidth;
};

namespace {

// The texts handed back through errorText by the keep* helpers.
const QString kErrOverflow = QStringLiteral("Overflow");
const QString kErrInvalidValue = QStringLiteral("Invalid property value");

// Text colour of a disabled caption.
constexpr quint32 kGrayText = 0x808080;

// Any value other than LeftJustify or RightJustify centres the caption; the vertical placement is
// always centred.
Qt::Alignment ToQtAlignment(int alignment) {
  switch (alignment) {
    case KwButton::LeftJustify:
      return Qt::AlignLeft | Qt::AlignVCenter;
    case KwButton::RightJustify:
      return Qt::AlignRight | Qt::AlignVCenter;
    default:
      return Qt::AlignHCenter | Qt::AlignVCenter;
  }
}

}  // namespace

QFont KwButton::DesignFont() {
  QFont f(QStringLiteral("Sans Serif"));
  f.setStyleHint(QFont::SansSerif);
  f.setPointSizeF(8.25);
  f.setBold(true);
  return f;
}

KwButton::KwButton(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::StrongFocus);

  shpFrame = new KwFrameShape(this);
  shpFrame->setObjectName(QStringLiteral("shpFrame"));

  lblCaption = new QLabel(this);
  lblCaption->setObjectName(QStringLiteral("lblCaption"));
  // Clicks on the caption land on the button itself.
  lblCaption->setAttribute(Qt::WA_TransparentForMouseEvents);
  lblCaption->setAutoFillBackground(false);
  lblCaption->setTextFormat(Qt::PlainText);
  lblCaption->setAlignment(ToQtAlignment(kDefaultAlignment));
  lblCaption->setFont(DesignFont());
  // Active and Inactive share the fore colour, so the caption keeps its colour when the window
  // loses activation; Disabled uses the gray.
  QPalette pal = lblCaption->palette();
  pal.setColor(QPalette::Active, QPalette::WindowText, platform::OleColor(kDefaultForeColor));
  pal.setColor(QPalette::Inactive, QPalette::WindowText, platform::OleColor(kDefaultForeColor));
  pal.setColor(QPalette::Disabled, QPalette::WindowText, platform::OleColor(kGrayText));
  lblCaption->setPalette(pal);
  lblCaption->setText(DefaultCaption());

  // The label gets its text first, and the control is resized to 80x25 before layoutParts, so the
  // first layout reads final sizes.
  applyLook(false);
  shpFrame->setBorderWidth(kDefaultBorderWidth);
  sizeCaptionToText();
  resize(sizeHint());
  layoutParts();
}

KwButton::~KwButton() = default;

QSize KwButton::sizeHint() const {
  // 1200 x 375 twips.
  return QSize(80, 25);
}

QFont KwButton::AmbientFont() const { return parentWidget() ? parentWidget()->font() : QApplication::font(); }

// ---- properties ----

QString KwButton::Caption() const { return lblCaption->text(); }

// The label is resized to its new text before the layout, because the caption's position depends
// on its size.
void KwButton::setCaption(const QString& caption) {
  lblCaption->setText(caption);
  sizeCaptionToText();
  layoutParts();
  emit propertyChanged(QStringLiteral("Caption"));
}

// Reads the label's own explicit disabled flag, so Enabled reports the caption, not whether a
// disabled parent greys it.
bool KwButton::Enabled() const { return !lblCaption->testAttribute(Qt::WA_ForceDisabled); }

// The caption goes first; the QWidget call then raises EnabledChange, where applyCaptionEnabled
// finds nothing left to change.
void KwButton::setEnabled(bool enabled) {
  applyCaptionEnabled(enabled);
  QWidget::setEnabled(enabled);
  emit propertyChanged(QStringLiteral("Enabled"));
}

void KwButton::applyCaptionEnabled(bool enabled) {
  // The comparison uses the explicit flag, so the label's setEnabled is called only on a real
  // change.
  if (Enabled() != enabled) lblCaption->setEnabled(enabled);
}

QFont KwButton::Font() const { return lblCaption->font(); }

void KwButton::setFont(const QFont& font) {
  lblCaption->setFont(font);
  // The caption is sized to its text, so a new font moves its centre; place it again.
  sizeCaptionToText();
  layoutParts();
  emit propertyChanged(QStringLiteral("Font"));
}

QColor KwButton::ForeColor() const { return lblCaption->palette().color(QPalette::Active, QPalette::WindowText); }

// The Disabled group is left alone, so a disabled caption stays gray whatever the fore colour.
void KwButton::setForeColor(const QColor& color) {
  QPalette pal = lblCaption->palette();
  pal.setColor(QPalette::Active, QPalette::WindowText, color);
  pal.setColor(QPalette::Inactive, QPalette::WindowText, color);
  lblCaption->setPalette(pal);
  emit propertyChanged(QStringLiteral("ForeColor"));
}

void KwButton::setHoverOn(bool on) {
  mIsHoverOn = on;
  emit propertyChanged(QStringLiteral("HoverOn"));
}

int KwButton::BorderWidth() const { return shpFrame->borderWidth(); }

// Checks and applies the width without signalling; setBorderWidth and ReadProperties share it.
// 40000 gives "Overflow" and 0 gives "Invalid property value", each leaving the frame as it was.
// errorText may be null, and success empties it.
bool KwButton::keepBorderWidth(qint32 width, QString* errorText) {
  if (width > 32767 || width < -32768) {
    if (errorText) *errorText = kErrOverflow;
    return false;
  }
  if (width < 1) {
    if (errorText) *errorText = kErrInvalidValue;
    return false;
  }
  shpFrame->setBorderWidth(width);
  if (errorText) errorText->clear();
  return true;
}

bool KwButton::setBorderWidth(qint32 width, QString* errorText) {
  if (!keepBorderWidth(width, errorText)) return false;
  emit propertyChanged(QStringLiteral("BorderWidth "));
  return true;
}

// Any Qt alignment without a left or right flag reads as Center.
int KwButton::Alignment() const {
  const Qt::Alignment a = lblCaption->alignment();
  if (a & Qt::AlignLeft) return LeftJustify;
  if (a & Qt::AlignRight) return RightJustify;
  return Center;
}

// The range check relies on LeftJustify through Center being 0 to 2.
bool KwButton::keepAlignment(int alignment, QString* errorText) {
  if (alignment < LeftJustify || alignment > Center) {
    if (errorText) *errorText = kErrInvalidValue;
    return false;
  }
  lblCaption->setAlignment(ToQtAlignment(alignment));
  if (errorText) errorText->clear();
  return true;
}

bool KwButton::setAlignment(int alignment, QString* errorText) {
  if (!keepAlignment(alignment, errorText)) return false;
  layoutParts();
  emit propertyChanged(QStringLiteral("Aligment"));
  return true;
}

// Only the children are hidden; the control itself stays visible, takes focus and still raises
// Click on a click inside it.
void KwButton::Hide() {
  shpFrame->setVisible(false);
  lblCaption->setVisible(false);
}

void KwButton::Show() {
  shpFrame->setVisible(true);
  lblCaption->setVisible(true);
}

// ---- saved properties ----

bool KwButton::ReadProperties(KwPropertyBag& bag) {
  // Only setFont signals while loading; the other values are written straight to the label or
  // frame, emitting nothing.
  bool allKept = true;

  const QFont ambient = AmbientFont();
  const QVariant font = bag.ReadProperty(QStringLiteral("Font"), ambient);
  // Only a real QFont value is applied; anything else keeps the current font.
  if (font.canConvert<QFont>() && font.metaType().id() == QMetaType::QFont)
    setFont(font.value<QFont>());
  else
    allKept = false;

  const QVariant caption = bag.ReadProperty(QStringLiteral("Caption"), DefaultCaption());
  lblCaption->setText(caption.toString());
  sizeCaptionToText();

  // Caption first, then the control, the same order setEnabled uses.
  const QVariant enabled = bag.ReadProperty(QStringLiteral("Enabled"), kDefaultEnabled);
  applyCaptionEnabled(enabled.toBool());
  QWidget::setEnabled(enabled.toBool());

  bool ok = false;
  const int alignment = bag.ReadProperty(QStringLiteral("Alignment"), kDefaultAlignment).toInt(&ok);
  // A non-numeric value fails toInt and an out-of-range one fails keepAlignment; either way the
  // alignment stays.
  if (!ok || !keepAlignment(alignment, nullptr)) allKept = false;

  const QVariant fore = bag.ReadProperty(QStringLiteral("ForeColor"), kDefaultForeColor);
  QColor foreColor;
  // Accepts a QColor or an &HBBGGRR number from 0 to 0xFFFFFF; a value such as -1 or 0x1000000
  // leaves foreColor invalid, so the colour stays and the result is false.
  if (fore.metaType().id() == QMetaType::QColor) {
    foreColor = fore.value<QColor>();
  } else {
    const qlonglong ole = fore.toLongLong(&ok);
    if (ok && ole >= 0 && ole <= 0xFFFFFF) foreColor = platform::OleColor(quint32(ole));
  }
  if (foreColor.isValid()) {
    QPalette pal = lblCaption->palette();
    pal.setColor(QPalette::Active, QPalette::WindowText, foreColor);
    pal.setColor(QPalette::Inactive, QPalette::WindowText, foreColor);
    lblCaption->setPalette(pal);
  } else {
    allKept = false;
  }

  mIsHoverOn = bag.ReadProperty(QStringLiteral("HoverOn"), kDefaultHoverOn).toBool();

  // Read as 64 bits so the range test guards the cast to qint32: 5000000000 fails here, while
  // 40000 passes and fails in keepBorderWidth.
  const qlonglong border = bag.ReadProperty(QStringLiteral("BorderWidth"), kDefaultBorderWidth).toLongLong(&ok);
  if (!ok || border > INT32_MAX || border < INT32_MIN || !keepBorderWidth(qint32(border), nullptr)) allKept = false;

  // One layout after the caption's text, font and alignment may all have changed.
  layoutParts();
  return allKept;
}

void KwButton::WriteProperties(KwPropertyBag& bag) const {
  // The ambient font is the default, so a button using its host's font stores no Font.
  bag.WriteProperty(QStringLiteral("Font"), Font(), AmbientFont());
  bag.WriteProperty(QStringLiteral("Enabled"), !testAttribute(Qt::WA_ForceDisabled), kDefaultEnabled);
  bag.WriteProperty(QStringLiteral("Caption"), Caption(), DefaultCaption());
  bag.WriteProperty(QStringLiteral("HoverOn"), mIsHoverOn, kDefaultHoverOn);
  bag.WriteProperty(QStringLiteral("BorderWidth"), BorderWidth(), kDefaultBorderWidth);
  // Stored as an &HBBGGRR number, which ReadProperties' numeric branch reads back.
  bag.WriteProperty(QStringLiteral("ForeColor"), platform::ToOleColor(ForeColor()), kDefaultForeColor);
  bag.WriteProperty(QStringLiteral("Alignment"), Alignment(), kDefaultAlignment);
}

// ---- look and layout ----

QColor KwButton::frameFillColor() const { return shpFrame->fillColor(); }
QColor KwButton::frameBorderColor() const { return shpFrame->borderColor(); }

void KwButton::applyLook(bool highlight) {
  if (highlight)
    shpFrame->setColors(platform::OleColor(kFocusFill), platform::OleColor(kFocusBorder));
  else
    shpFrame->setColors(platform::OleColor(kNormalFill), platform::OleColor(kNormalBorder));
}

void KwButton::sizeCaptionToText() { lblCaption->adjustSize(); }

// For a 1200x375 twip frame and a 600x195 caption, top is 187.5 - 97.5 = 90; left is 80 for
// LeftJustify, 1200 - 600 - 80 = 520 for RightJustify and 600 - 300 + 10 = 310 for centre. Only
// the left and right cases add frameLeftTwips.
QPointF KwButton::CaptionPositionTwips(const QSizeF& frameTwips, const QSizeF& captionTwips, int alignment,
                                       double frameLeftTwips) {
  const double top = frameTwips.height() / 2.0 - captionTwips.height() / 2.0;
  double left;
  switch (alignment) {
    case LeftJustify:
      left = frameLeftTwips + 80.0;
      break;
    case RightJustify:
      left = frameLeftTwips + frameTwips.width() - captionTwips.width() - 80.0;
      break;
    default:
      left = frameTwips.width() / 2.0 - captionTwips.width() / 2.0 + 10.0;
      break;
  }
  return QPointF(left, top);
}

// The frame is placed at 0,0 first, so the frameLeftTwips passed below is its x of 0 converted to
// twips.
void KwButton::layoutParts() {
  shpFrame->setGeometry(0, 0, width(), height());
  const QSizeF frame(platform::PixelsToTwips(width()), platform::PixelsToTwips(height()));
  const QSizeF caption(platform::PixelsToTwips(lblCaption->width()), platform::PixelsToTwips(lblCaption->height()));
  const QPointF pos = CaptionPositionTwips(frame, caption, Alignment(), platform::PixelsToTwips(shpFrame->x()));
  // Kept before conversion, so 310 twips stays 310 while the move lands on a whole pixel near
  // 20.7.
  m_captionLeftTwips = pos.x();
  m_captionTopTwips = pos.y();
  lblCaption->move(platform::TwipsToPixels(pos.x()), platform::TwipsToPixels(pos.y()));
}

// ---- events ----

void KwButton::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  layoutParts();
}

void KwButton::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  // The focus colours show only when HoverOn is set and the caption is enabled; losing focus
  // always restores the normal colours.
  applyLook(mIsHoverOn && Enabled());
}

void KwButton::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  applyLook(false);
}

void KwButton::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // Enter is accepted even while disabled, so it never reaches the parent.
    event->accept();
    if (Enabled()) emit Click();
    return;
  }
  QWidget::keyPressEvent(event);
}

// A press only arms the button; Click waits for the release.
void KwButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    m_mousePressed = true;
    event->accept();
    return;
  }
  QWidget::mousePressEvent(event);
}

void KwButton::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && m_mousePressed) {
    m_mousePressed = false;
    event->accept();
    // Dragging off before releasing disarms the button without a Click.
    if (rect().contains(event->position().toPoint())) emit Click();
    return;
  }
  QWidget::mouseReleaseEvent(event);
}

void KwButton::mouseDoubleClickEvent(QMouseEvent* event) {
  // The second press of a double click is not a new click: a double click raises Click once.
  m_mousePressed = false;
  // The release that follows finds the button unarmed and goes on to QWidget.
  event->accept();
}

void KwButton::changeEvent(QEvent* event) {
  if (event->type() == QEvent::EnabledChange) {
    // Keep the caption in step when the control itself was switched through QWidget.
    applyCaptionEnabled(!testAttribute(Qt::WA_ForceDisabled));
    // Disabled widgets get no mouse events, so a press armed before disabling is dropped and
    // cannot raise Click after re-enabling.
    if (!isEnabled()) m_mousePressed = false;
  }
  QWidget::changeEvent(event);
}
