#pragma once
// The printer a chart is printed on. The program prints on the default printer; tests install
// an opener that hands out a PDF writer (or none, or one that cannot be started).
#include <QString>
#include <functional>
#include <memory>

class QPagedPaintDevice;

namespace chartprinter {

// A page device to print on, or nullptr with the reason in `error`.
using Opener = std::function<std::unique_ptr<QPagedPaintDevice>(QString* error)>;

// The default printer at high resolution; nullptr with "There is no printer." when none is set up.
std::unique_ptr<QPagedPaintDevice> OpenPrinter(QString* error = nullptr);
// Installs an opener in place of the default printer (an empty one restores it); returns the
// previous one.
Opener SetOpener(Opener opener);

}  // namespace chartprinter
