/*
 * Encodes a QImage as a single-frame GIF in memory with giflib, and WriteGif stores the bytes in a
 * file. The pixels become palette indices by one of three routes: the image's own colours when
 * there are at most 256, giflib's median-cut quantiser when there are more, or a fixed web
 * palette. The palette is then padded to a power of two. The screen descriptor, the optional
 * transparency extension, the image descriptor and the rows go to giflib in that order. giflib's
 * output callback appends every chunk to one QByteArray.
 */
#include "gifwriter.h"

#include <gif_lib.h>

#include <QHash>
#include <vector>

#include "platform/savefile.h"

namespace chart {

namespace {

// giflib's output callback: UserData is the QByteArray given to EGifOpen, and returning the full
// length tells giflib that every byte was taken.
int WriteToBuffer(GifFileType* gif, const GifByteType* data, int length) {
  static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
  return length;
}

QString GifErrorText(int code) {
  // GifErrorString gives null for a code it does not know, so the number itself is shown instead.
  const char* text = GifErrorString(code);
  return text ? QString::fromLatin1(text) : QStringLiteral("GIF error %1").arg(code);
}

struct Indexed {
  std::vector<GifColorType> palette;
  std::vector<GifByteType> pixels;  // one index per pixel, row by row
};

// Gives every pixel the palette index that indexOf(colour) returns, asking once per colour;
// false as soon as indexOf gives -1.
template <typename IndexOf>
bool MapPixels(const QImage& img, Indexed& out, IndexOf indexOf) {
  // Caches each distinct colour's index, so indexOf runs once per colour and not once per pixel.
  QHash<QRgb, GifByteType> known;
  out.pixels.resize(size_t(img.width()) * size_t(img.height()));
  size_t at = 0;
  for (int y = 0; y < img.height(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    for (int x = 0; x < img.width(); ++x) {
      // The mask drops the alpha byte, so two pixels that differ only in alpha share one palette
      // entry.
      const QRgb c = line[x] & 0xFFFFFF;
      auto it = known.constFind(c);
      if (it == known.constEnd()) {
        const int index = indexOf(c);
        if (index < 0) return false;
        it = known.insert(c, GifByteType(index));
      }
      out.pixels[at++] = *it;
    }
  }
  return true;
}

// The image's own colours, exactly when there are at most 256 of them.
bool ExactColours(const QImage& img, Indexed& out) {
  return MapPixels(img, out, [&out](QRgb c) {
    // A 257th distinct colour makes MapPixels fail, and EncodeGif then falls back to median cut.
    if (out.palette.size() == 256) return -1;
    out.palette.push_back(GifColorType{GifByteType(qRed(c)), GifByteType(qGreen(c)), GifByteType(qBlue(c))});
    return int(out.palette.size()) - 1;
  });
}

bool MedianCut(const QImage& img, Indexed& out, QString* error) {
  const size_t n = size_t(img.width()) * size_t(img.height());
  std::vector<GifByteType> r(n), g(n), b(n);
  size_t at = 0;
  for (int y = 0; y < img.height(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    for (int x = 0; x < img.width(); ++x, ++at) {
      r[at] = GifByteType(qRed(line[x]));
      g[at] = GifByteType(qGreen(line[x]));
      b[at] = GifByteType(qBlue(line[x]));
    }
  }
  int size = 256;
  out.palette.assign(256, GifColorType{0, 0, 0});
  out.pixels.resize(n);
  // giflib reduces the three channel planes to at most `size` colours, writes one index per pixel,
  // and lowers `size` to the number of colours it actually used.
  if (GifQuantizeBuffer(unsigned(img.width()), unsigned(img.height()), &size, r.data(), g.data(), b.data(),
                        out.pixels.data(), out.palette.data()) != GIF_OK) {
    if (error) *error = QStringLiteral("The image's colours could not be reduced.");
    return false;
  }
  // The palette keeps at least one entry even if giflib reports zero.
  out.palette.resize(size_t(std::max(size, 1)));
  return true;
}

// 216 web colours (six steps of each primary) and 16 greys, each pixel to its nearest entry.
void WebPalette(const QImage& img, Indexed& out) {
  // Steps of 51 give 0, 51, 102, 153, 204 and 255 for each channel.
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b)
        out.palette.push_back(GifColorType{GifByteType(r * 51), GifByteType(g * 51), GifByteType(b * 51)});
  for (int i = 0; i < 16; ++i) {
    // The greys run from 8 to 248 in steps of 16, so 216 + 16 = 232 entries, which EncodeGif pads
    // to 256.
    const auto v = GifByteType(8 + i * 16);
    out.palette.push_back(GifColorType{v, v, v});
  }
  MapPixels(img, out, [&out](QRgb c) {
    int best = 0;
    long bestDistance = -1;
    for (size_t i = 0; i < out.palette.size(); ++i) {
      const long dr = long(qRed(c)) - out.palette[i].Red;
      const long dg = long(qGreen(c)) - out.palette[i].Green;
      const long db = long(qBlue(c)) - out.palette[i].Blue;
      const long dist = dr * dr + dg * dg + db * db;
      // On a tie the earlier entry wins, because only a strictly smaller distance replaces it.
      if (bestDistance < 0 || dist < bestDistance) {
        bestDistance = dist;
        best = int(i);
      }
    }
    return best;
  });
}

}  // namespace

QByteArray EncodeGif(const QImage& image, const GifWriteOptions& options, QString* error) {
  // GIF stores widths and heights in 16 bits, so larger images are refused.
  if (image.isNull() || image.width() > 65535 || image.height() > 65535) {
    if (error) *error = QStringLiteral("There is no image to write.");
    return {};
  }
  // RGB32 makes each scan line a row of QRgb values, which MapPixels and MedianCut read directly.
  const QImage img = image.convertToFormat(QImage::Format_RGB32);
  Indexed indexed;
  if (options.ownColours) {
    if (!ExactColours(img, indexed)) {
      // The failed exact pass has filled the palette and part of the pixels, so both are cleared
      // before median cut.
      indexed = Indexed();
      if (!MedianCut(img, indexed, error)) return {};
    }
  } else {
    WebPalette(img, indexed);
  }

  // A colour map holds a power of two entries (2 to 256).
  int bits = 1;
  while ((1 << bits) < int(indexed.palette.size())) ++bits;
  // The palette is padded with black; for example, 3 colours give bits = 2 and 4 entries, and 1
  // colour gives bits = 1 and 2 entries.
  indexed.palette.resize(size_t(1) << bits, GifColorType{0, 0, 0});

  QByteArray bytes;
  int code = 0;
  GifFileType* gif = EGifOpen(&bytes, WriteToBuffer, &code);
  if (!gif) {
    if (error) *error = GifErrorText(code);
    return {};
  }
  ColorMapObject* map = GifMakeMapObject(int(indexed.palette.size()), indexed.palette.data());
  // Every failure after EGifOpen ends here: the map is freed and the encoder closed, and the
  // reported code is the one giflib set before closing.
  auto fail = [&](int failure) {
    if (map) GifFreeMapObject(map);
    int closeCode = 0;
    EGifCloseFile(gif, &closeCode);
    if (error) *error = GifErrorText(failure);
    return QByteArray();
  };
  if (!map) return fail(E_GIF_ERR_NOT_ENOUGH_MEM);
  const int w = img.width();
  const int h = img.height();
  // GIF89a whatever the options: giflib would stamp a file without extension blocks GIF87a.
  EGifSetGifVersion(gif, true);
  if (EGifPutScreenDesc(gif, w, h, bits, 0, map) != GIF_OK) return fail(gif->Error);
  if (options.transparentBackground) {
    GraphicsControlBlock gcb{};
    gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
    gcb.UserInputFlag = false;
    gcb.DelayTime = 0;
    // The transparent index is the top-left pixel's own index, so every pixel of that colour
    // becomes transparent.
    gcb.TransparentColor = indexed.pixels.empty() ? NO_TRANSPARENT_COLOR : int(indexed.pixels[0]);
    GifByteType extension[4];
    const size_t length = EGifGCBToExtension(&gcb, extension);
    if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension) != GIF_OK) return fail(gif->Error);
  }
  if (EGifPutImageDesc(gif, 0, 0, w, h, options.interlaced, nullptr) != GIF_OK) return fail(gif->Error);
  auto putRow = [&](int y) { return EGifPutLine(gif, indexed.pixels.data() + size_t(y) * size_t(w), w) == GIF_OK; };
  if (options.interlaced) {
    // The four passes of an interlaced image: every 8th row from 0, every 8th from 4, every
    // 4th from 2, every 2nd from 1.
    const int start[4] = {0, 4, 2, 1};
    // With h = 10 the rows are written as 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9, which is
    // each row exactly once.
    const int step[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
      for (int y = start[pass]; y < h; y += step[pass])
        if (!putRow(y)) return fail(gif->Error);
  } else {
    for (int y = 0; y < h; ++y)
      if (!putRow(y)) return fail(gif->Error);
  }
  // The map is freed before closing, because only the fail path frees it otherwise.
  GifFreeMapObject(map);
  map = nullptr;
  // EGifCloseFile flushes the last bytes into the buffer, so `bytes` is complete only after it
  // succeeds.
  if (EGifCloseFile(gif, &code) != GIF_OK) {
    if (error) *error = GifErrorText(code);
    return {};
  }
  return bytes;
}

bool WriteGif(const QImage& image, const QString& fileName, const GifWriteOptions& options, QString* error) {
  const QByteArray bytes = EncodeGif(image, options, error);
  // EncodeGif has already set the error when it returns empty bytes.
  if (bytes.isEmpty()) return false;
  // An export cut short earlier may have left its temporary file beside this one.
  platform::RemoveReplaceLeftovers(fileName);
  // ReplaceFile returns an empty string on success and the reason otherwise.
  const QString failure = platform::ReplaceFile(fileName, bytes);
  if (!failure.isEmpty()) {
    if (error) *error = failure;
    return false;
  }
  return true;
}

}  // namespace chart
