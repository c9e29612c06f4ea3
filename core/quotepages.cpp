/*
 * Holds the context menu's quote-site pages in a static list built on first use. QuotePageOf finds
 * a page by its menu item name and returns a pointer into that list, which stays valid while the
 * program runs. QuotePageUrl joins the host, the page path, the encoded symbol and the suffix into
 * one address.
 */
#include "core/quotepages.h"

const QList<QuotePage>& QuotePages() {
  static const QList<QuotePage> pages = {
      {"mnuQuotesSummary", "/q?s=", ""},
      {"mnuQuotesComponents", "/q/cp?s=", ""},
      {"mnuQuotesECN", "/q/ecn?s=", ""},
      {"mnuQuotesOptions", "/q/op?s=", ""},
      {"mnuQuotesHistPrices", "/q/hp?s=", ""},
      {"mnuChartsBasic", "/q/bc?s=", "&t=3m&q=c"},
      {"mnuChartsTech", "/q/ta?s=", "&t=3m&l=on&z=m&q=c&p=m10,m20,m50&a=vm&c="},
      {"mnuNewsInfoHeadlines", "/q/h?s=", ""},
      {"mnuNewsInfoCompEvents", "/q/ce?s=", ""},
      {"mnuNewsInfoMsgBoard", "/q/mb?s=", ""},
      {"mnuCompanyProfile", "/q/pr?s=", ""},
      {"mnuCompanyKeyStat", "/q/ks?s=", ""},
      {"mnuCompanySEC", "/q/sec?s=", ""},
      {"mnuCompanyCompetitors", "/q/co?s=", ""},
      {"mnuCompanyIndustry", "/q/in?s=", ""},
      {"mnuAnalystOpinion", "/q/ao?s=", ""},
      {"mnuAnalystEst", "/q/ae?s=", ""},
      {"mnuAnalystReserch", "/q/rr?s=", ""},
      {"mnuAnalystStar", "/q/sa?s=", ""},
      {"mnuOwnersMajorHolders", "/q/mh?s=", ""},
      {"mnuOwnershipInsider", "/q/it?s=", ""},
      {"mnuOwnershipRoster", "/q/ir?s=", ""},
      {"mnuFinIncome", "/q/is?s=", "&annual"},
      {"mnuFinBalanceSheet", "/q/bs?s=", "&annual"},
      {"mnuFinCashFlow", "/q/cf?s=", "&annual"},
  };
  return pages;
}

const QuotePage* QuotePageOf(const QString& item) {
  // A linear search over the 25 entries; the first page whose item equals the name is returned.
  for (const QuotePage& page : QuotePages())
    if (item == QLatin1String(page.item)) return &page;
  return nullptr;
}

QUrl QuotePageUrl(const QString& host, const QuotePage& page, const QString& symbol) {
  // Everything but letters, digits and "-._~" is encoded, the symbol's UTF-8 bytes included.
  const QByteArray address = host.toUtf8() + page.path + QUrl::toPercentEncoding(symbol) + QByteArray(page.suffix);
  // StrictMode makes a malformed address give an invalid QUrl instead of a repaired one.
  return QUrl::fromEncoded(address, QUrl::StrictMode);
}

QString MenuCaptionText(const QString& text) {
  QString out = text;
  // "R&D" becomes "R&&D", which the menu shows as "R&D".
  return out.replace(QLatin1Char('&'), QStringLiteral("&&"));
}
