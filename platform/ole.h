/*
 * Converts between OLE colour values and QColor, and between twips and pixels.
 */
#pragma once
// OLE colours (&HBBGGRR) and twips (15 to a pixel).
#include <QColor>
#include <cmath>

namespace platform {

// The low byte is red: 0x0000FF is pure red and 0xFF0000 pure blue.
inline QColor OleColor(quint32 bgr) {
  return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}
inline quint32 ToOleColor(const QColor& c) {
  return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
}

constexpr int kTwipsPerPixel = 15;
// Rounds to the nearest pixel: 22 twips is 1.47, giving 1; 23 is 1.53, giving 2.
inline int TwipsToPixels(double twips) { return int(std::lround(twips / kTwipsPerPixel)); }
inline double PixelsToTwips(double pixels) { return pixels * kTwipsPerPixel; }

}  // namespace platform
