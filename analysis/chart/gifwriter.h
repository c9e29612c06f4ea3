#pragma once
// Writes a QImage as a GIF file (one frame, 256 colours at most) with giflib.
#include <QImage>
#include <QString>

namespace chart {

struct GifWriteOptions {
  bool interlaced = false;
  // The colour of the top-left pixel (the background) becomes transparent.
  bool transparentBackground = false;
  // True: the image's own colours, reduced by median cut only when there are more than 256.
  // False: a fixed palette of 216 web colours and 16 greys.
  bool ownColours = true;
};

// The GIF file's bytes; empty (with the reason in error) when encoding failed.
QByteArray EncodeGif(const QImage& image, const GifWriteOptions& options, QString* error = nullptr);

// Encodes and writes the whole file at once (a failed write leaves an older file as it was).
bool WriteGif(const QImage& image, const QString& fileName, const GifWriteOptions& options, QString* error = nullptr);

}  // namespace chart
