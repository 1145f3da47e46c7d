// What the tests of the web links and of the windows showing them share: a spy that takes
// every http and https address the program hands to the desktop (so nothing reaches a
// browser), and the choice of the user-interface language.
#pragma once

#include "app/zoapplication.h"
#include "app/zosettings.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QList>
#include <QObject>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

namespace ZoWebLinkTest {

class UrlSpy : public QObject
{
    Q_OBJECT

public:
    UrlSpy()
    {
        QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open");
    }
    ~UrlSpy() override
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    }

    QList<QUrl> urls;

public slots:
    void open(const QUrl &p_url) { urls.append(p_url); }
};

// Makes p_code ("de", "en") the current language: language files of that name are found
// and chosen, as at start-up. Their texts stay untranslated; only the code matters here.
inline bool chooseLanguage(const QString &p_code)
{
    static std::unique_ptr<QTemporaryDir> folder;
    folder = std::make_unique<QTemporaryDir>();
    for (const char *code : {"de", "en"}) {
        QFile file(QDir(folder->path()).filePath(QStringLiteral("texts_%1.qm").arg(QLatin1String(code))));
        if (!file.open(QIODevice::WriteOnly))
            return false;
    }
    ZoApplication *app = ZoApplication::instance();
    if (!app)
        return false;
    if (ZoSettings *settings = app->settings())
        settings->setValue(QStringLiteral("language/code"), p_code);
    app->loadLanguages(folder->path(), QString(), p_code + QStringLiteral("_AT"));
    return app->currentLanguageCode() == p_code;
}

} // namespace ZoWebLinkTest
