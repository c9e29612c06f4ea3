#pragma once
// The quote site's pages that the context menu opens for a security: one menu item per page,
// each an address on the quote host made of the page's path, the symbol and a fixed suffix.
// Widget-free.
#include <QList>
#include <QString>
#include <QUrl>

struct QuotePage {
  const char* item;    // objectName of the menu item that opens the page
  const char* path;    // the address up to the symbol, query key included ("/q/ta?s=")
  const char* suffix;  // what follows the symbol ("&t=3m&q=c"), often ""
};

// The 25 pages in menu order.
const QList<QuotePage>& QuotePages();
// The page of a menu item, or nullptr.
const QuotePage* QuotePageOf(const QString& item);

// The address of a page for a symbol on a host given with its scheme ("http://quote.host").
// The symbol is percent-encoded, so that "&", "#", "+", "^" or a blank in it stay part of the
// symbol instead of changing the query: "M&M" goes out as "M%26M".
QUrl QuotePageUrl(const QString& host, const QuotePage& page, const QString& symbol);

// A text shown as part of a menu caption as it is: "&" doubled so that it is not taken as the
// mark of a shortcut letter.
QString MenuCaptionText(const QString& text);
