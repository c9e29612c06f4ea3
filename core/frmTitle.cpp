/*
 * Builds the splash window and keeps at most one instance in a guarded pointer: Get() creates it
 * on first use and Unload() destroys it. The constructor draws the logo, lays out the logo beside
 * two text lines, then runs Form_Load. Form_Load sets the texts and FitToText widens the window to
 * them.
 */
#include "frmTitle.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

#include "core/startup.h"

namespace {

// Guarded pointer: it turns null once the window is deleted, so IsLoaded() and Get() see the
// deletion.
QPointer<frmTitle> gSplash;

// The designed size; the width grows with the lines when they need more.
constexpr int kWidth = 460;
constexpr int kHeight = 190;

// A small drawing of rising candlesticks over a price line, used as the product logo.
QPixmap LogoPixmap() {
  QPixmap pm(120, 120);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x1f, 0x3b, 0x5c));
  p.drawRoundedRect(QRectF(2, 2, 116, 116), 18, 18);
  struct Candle { double open, close, high, low; };
  // Each candle is given in pixel y values, so a smaller number sits higher; the first, open 78
  // and close 64, is a rising candle with its body from y 64 to 79.
  const Candle candles[] = {{78, 64, 86, 58}, {66, 72, 80, 60}, {70, 52, 74, 46}, {54, 40, 58, 34}, {42, 26, 46, 20}};
  for (int i = 0; i < 5; ++i) {
    const Candle& c = candles[i];
    // Candles are 20 pixels apart from x 18, so the fifth starts at 98 with its wick at 103.
    const double x = 18 + i * 20;
    const bool up = c.close < c.open;  // smaller y is higher on screen
    const QColor col = up ? QColor(0x4c, 0xd1, 0x6b) : QColor(0xf0, 0x5a, 0x4a);
    p.setPen(QPen(col, 2));
    p.drawLine(QPointF(x + 5, c.high), QPointF(x + 5, c.low));
    p.setPen(Qt::NoPen);
    p.setBrush(col);
    // The extra pixel keeps a candle whose open equals its close visible as a one-pixel line.
    p.drawRect(QRectF(x, std::min(c.open, c.close), 10, std::abs(c.open - c.close) + 1));
  }
  QPainterPath line;
  line.moveTo(14, 96);
  line.cubicTo(40, 92, 60, 70, 106, 30);
  p.setPen(QPen(QColor(0xf5, 0xc5, 0x42), 3));
  p.setBrush(Qt::NoBrush);
  p.drawPath(line);
  return pm;
}

}  // namespace

frmTitle::frmTitle() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("frmTitle"));
  // Closing only hides the window; it is destroyed only through Unload.
  setAttribute(Qt::WA_DeleteOnClose, false);
  setFixedSize(kWidth, kHeight);
  setStyleSheet(QStringLiteral("frmTitle { background: #f4f6f9; }"));

  shpFrameMain = new QFrame(this);
  shpFrameMain->setObjectName(QStringLiteral("shpFrameMain"));
  // The frame is outside the layout and drawn as the border over the whole window, so its size is
  // set by hand.
  shpFrameMain->setGeometry(rect());
  shpFrameMain->setStyleSheet(QStringLiteral("#shpFrameMain { border: 2px solid #1f3b5c; background: #f4f6f9; }"));

  imgLogo = new QLabel(this);
  imgLogo->setObjectName(QStringLiteral("imgLogo"));
  imgLogo->setPixmap(Logo());
  imgLogo->setFixedSize(120, 120);

  for (int i = 0; i < 2; ++i) {
    lblSoftwareInfo[i] = new QLabel(this);
    lblSoftwareInfo[i]->setObjectName(QStringLiteral("lblSoftwareInfo_%1").arg(i));
  }
  QFont big = lblSoftwareInfo[0]->font();
  big.setPointSizeF(big.pointSizeF() * 1.6);
  big.setBold(true);
  lblSoftwareInfo[0]->setFont(big);
  lblSoftwareInfo[0]->setStyleSheet(QStringLiteral("color: #1f3b5c;"));
  QFont small = lblSoftwareInfo[1]->font();
  small.setPointSizeF(small.pointSizeF() * 1.1);
  lblSoftwareInfo[1]->setFont(small);
  lblSoftwareInfo[1]->setStyleSheet(QStringLiteral("color: #44546a;"));

  auto* text = new QVBoxLayout;
  text->addStretch();
  text->addWidget(lblSoftwareInfo[0]);
  text->addSpacing(8);
  text->addWidget(lblSoftwareInfo[1]);
  text->addStretch();
  // Passing this makes the row the window's own layout, which FitToText later reaches through
  // layout().
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(28, 20, 28, 20);
  row->setSpacing(24);
  row->addWidget(imgLogo, 0, Qt::AlignVCenter);
  row->addLayout(text, 1);

  // Runs last, as it needs the labels and the layout built above.
  Form_Load();
}

frmTitle::~frmTitle() = default;

QPixmap frmTitle::Logo() { return LogoPixmap(); }

void frmTitle::Form_Load() {
  lblSoftwareInfo[0]->setText(mdlGlobal::VersionLine());
  lblSoftwareInfo[1]->setText(QStringLiteral("A Stock Trading Software Tools"));
  FitToText();
}

void frmTitle::FitToText() {
  // Activating refreshes the size hints of the nested layouts, which the lines' new texts made
  // stale; then the window takes its width and the layout is laid out again for it.
  layout()->invalidate();
  layout()->activate();
  setFixedSize(std::max(kWidth, layout()->totalSizeHint().width()), kHeight);
  // The border frame is not resized by the layout, so it is stretched to the new width here.
  shpFrameMain->setGeometry(rect());
  layout()->invalidate();
  layout()->activate();
}

frmTitle* frmTitle::Get() {
  if (!gSplash) gSplash = new frmTitle;
  return gSplash;
}

bool frmTitle::IsLoaded() { return !gSplash.isNull(); }

void frmTitle::Unload() {
  if (gSplash) {
    gSplash->hide();
    // Deleting through the guarded pointer leaves gSplash null, so the next Get() builds a new
    // window.
    delete gSplash.data();
  }
}
