#pragma once
// KwButton: the command button of the program's windows. It draws itself from two parts, a
// rectangle (`shpFrame`) covering the whole control and a transparent caption label
// (`lblCaption`) sized to its text, marks the focused button with darker colours, and raises
// Click() on a mouse click or on Enter.
//
// Lengths are laid out in twips (15 to a pixel) and rounded to pixels when applied. Every property
// setter reports the change through propertyChanged() under the property's change name, so that a
// host knows to save the control; the saved properties travel in a KwPropertyBag.
#include <QColor>
#include <QFont>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QWidget>

#include "kwpropertybag.h"
#include "kwvisualstyle_export.h"

class QLabel;
class KwFrameShape;

class KWVISUALSTYLE_EXPORT KwButton : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
  Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled)
  Q_PROPERTY(bool HoverOn READ HoverOn WRITE setHoverOn)
  Q_PROPERTY(QColor ForeColor READ ForeColor WRITE setForeColor)

 public:
  // Values of Alignment.
  enum { LeftJustify = 0, RightJustify = 1, Center = 2 };

  // Colours of the frame (&HBBGGRR).
  static constexpr quint32 kNormalFill = 0xC0E0FF;
  static constexpr quint32 kNormalBorder = 0x80C0FF;
  static constexpr quint32 kFocusFill = 0x80C0FF;
  static constexpr quint32 kFocusBorder = 0x0080FF;

  // Defaults of the saved properties.
  static constexpr bool kDefaultEnabled = true;
  static constexpr bool kDefaultHoverOn = true;
  static constexpr int kDefaultBorderWidth = 2;
  static constexpr int kDefaultAlignment = Center;
  static constexpr quint32 kDefaultForeColor = 0;  // black
  static QString DefaultCaption() { return QStringLiteral("Label1"); }
  // The caption's font before any saved properties are read: a sans font, bold, 8.25 pt.
  static QFont DesignFont();

  explicit KwButton(QWidget* parent = nullptr);
  ~KwButton() override;

  QString Caption() const;
  void setCaption(const QString& caption);

  // The caption's enabled state. setEnabled enables or disables the caption and the control
  // together (disabling the control through QWidget::setEnabled keeps the caption in step too).
  bool Enabled() const;
  void setEnabled(bool enabled);

  QFont Font() const;
  void setFont(const QFont& font);

  QColor ForeColor() const;
  void setForeColor(const QColor& color);

  bool HoverOn() const { return mIsHoverOn; }
  void setHoverOn(bool on);

  int BorderWidth() const;
  // The border width is kept as a 16-bit value: a width above 32767 (or below -32768) fails with
  // "Overflow", and a width below 1 with "Invalid property value"; the width is then unchanged.
  bool setBorderWidth(qint32 width, QString* errorText = nullptr);

  int Alignment() const;
  // 0 left, 1 right, 2 centre; any other value fails with "Invalid property value".
  bool setAlignment(int alignment, QString* errorText = nullptr);

  // Hide and show the frame and the caption; the control keeps its place and stays enabled.
  void Hide();
  void Show();

  // Loads the saved properties, each with its default when absent. A stored value that cannot be
  // kept (wrong type, out of range) leaves that property unchanged and makes the result false;
  // the other values are still applied.
  bool ReadProperties(KwPropertyBag& bag);
  // Saves the properties; values equal to their defaults are not stored.
  void WriteProperties(KwPropertyBag& bag) const;

  // The host's ambient font: the parent widget's font, or the application font.
  QFont AmbientFont() const;

  // The frame's colours as shown now.
  QColor frameFillColor() const;
  QColor frameBorderColor() const;
  // Where the last layout put the caption, in twips, before rounding to pixels.
  double captionLeftTwips() const { return m_captionLeftTwips; }
  double captionTopTwips() const { return m_captionTopTwips; }

  // The caption position for a frame of `frameTwips` at `frameLeftTwips` holding a caption of
  // `captionTwips`, in twips.
  static QPointF CaptionPositionTwips(const QSizeF& frameTwips, const QSizeF& captionTwips, int alignment,
                                      double frameLeftTwips = 0.0);

  QSize sizeHint() const override;

 signals:
  void Click();
  // Reports a property write under its change name: "Caption", "Enabled", "Font", "ForeColor",
  // "HoverOn", "BorderWidth " (with a trailing blank) and "Aligment".
  void propertyChanged(const QString& name);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void layoutParts();
  void sizeCaptionToText();
  void applyLook(bool highlight);
  void applyCaptionEnabled(bool enabled);
  bool keepBorderWidth(qint32 width, QString* errorText);
  bool keepAlignment(int alignment, QString* errorText);

  KwFrameShape* shpFrame = nullptr;
  QLabel* lblCaption = nullptr;
  bool mIsHoverOn = true;
  bool m_mousePressed = false;
  double m_captionLeftTwips = 0.0;
  double m_captionTopTwips = 0.0;
};
