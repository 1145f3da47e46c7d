// What the program says about itself: its name, version, the companies behind it and their
// websites. Constants of the build; the web addresses reach the user only through
// ZoWebLinks.
#pragma once

#include <QString>

namespace ZoProductInfo {

// Shown as they stand in every language.
constexpr const char *ProductName = "Paperlynx Viewer";
constexpr const char *Version = "1.1.004";
constexpr const char *Architecture = " (64 Bit)";

constexpr const char *CopyrightHolder = "Lynxbyte Software";
constexpr const char *CopyrightYears = "2026";
constexpr const char *Distributor = "Northbank Media";

// Each address is whole, with its scheme: without one, QUrl reads a host name as a
// relative path, and the desktop opens nothing.
constexpr const char *ProductSite = "https://www.paperlynx.example";
constexpr const char *ProductSiteGerman = "https://de.paperlynx.example";
constexpr const char *DeveloperSite = "https://www.lynxbyte.example";
constexpr const char *PublisherSite = "https://www.northbank-media.example";
// The questions page lies below the product site of the same language.
constexpr const char *FaqPath = "/faq";

// The copyright line of the about window, the splash and the start page; not translated.
inline QString copyrightLine()
{
    return QStringLiteral("Copyright \u00a9 %1 %2").arg(QLatin1String(CopyrightYears), QLatin1String(CopyrightHolder));
}

} // namespace ZoProductInfo
