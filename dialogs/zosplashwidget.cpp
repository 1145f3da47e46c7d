// The splash screen's picture.
#include "dialogs/zosplashwidget.h"

#include "app/zoproductinfo.h"
#include "dialogs/zoweblinks.h"
#include "ui_zosplashwidget.h"
#include "widgets/misc/zouiscale.h"

#include <QPainter>
#include <QSvgRenderer>

namespace {

// A point size of the application font, or the application font itself for 0.
QFont splashFont(int p_pointSize, bool p_bold)
{
    QFont font;
    if (p_pointSize > 0)
        font.setPointSize(p_pointSize);
    font.setBold(p_bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

} // namespace

ZoSplashWidget::ZoSplashWidget(QWidget *p_parent) : QWidget(p_parent), ui(new Ui_ZoSplashWidget)
{
    ui->setupUi(this);
    // The form is laid out for 96 dpi; on a denser screen the text grows, and every
    // rectangle with it, so that nothing is cut.
    const double scale = uiScale(this);
    auto scaled = [scale](const QRect &p_rect) {
        return QRect(qRound(p_rect.x() * scale), qRound(p_rect.y() * scale), qRound(p_rect.width() * scale),
                     qRound(p_rect.height() * scale));
    };
    setFixedSize(scaled(rect()).size());
    for (QLabel *label : findChildren<QLabel *>())
        label->setGeometry(scaled(label->geometry()));

    // Drawn once at the label's size. Not through QIcon, whose cache would keep the
    // picture for the whole run, and not scaled by the label, which would copy it twice.
    QPixmap artwork(ui->bgImage->size());
    // The artwork covers the picture with opaque colour; a pixmap without alpha also keeps
    // the splash window that shows it opaque.
    artwork.fill(Qt::white);
    {
        QPainter painter(&artwork);
        QSvgRenderer(QStringLiteral(":img/splash/splash_paperlynx.svg")).render(&painter);
    }
    ui->bgImage->setPixmap(artwork);
    ui->bgImage->lower();

    ui->appTitleLabel->setFont(splashFont(25, true));
    ui->appTitleLabel->setStyleSheet(QStringLiteral("color: #F28943;"));
    ui->appTitleLabel->setIndent(8);
    ui->appVersionLabel->setFont(splashFont(10, false));
    ui->appVersionLabel->setStyleSheet(QStringLiteral("color: #CE6135;"));
    ui->appVersionLabel->setIndent(10);
    ui->copyrightLabel->setFont(splashFont(0, false));
    ui->copyrightLabel->setStyleSheet(QStringLiteral("color: #BC6847;"));
    ui->copyrightLabel->setIndent(10);
    ui->copyrightLabel->setTextFormat(Qt::PlainText);
    ui->websiteLabel->setFont(splashFont(0, false));
    ui->websiteLabel->setStyleSheet(QStringLiteral("color: #2B4087;"));
    ui->websiteLabel->setIndent(10);
    ui->websiteLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui->websiteLabel->setTextFormat(Qt::RichText);
    // The link is for reading: the splash takes no clicks.
    ui->websiteLabel->setOpenExternalLinks(false);
    ui->websiteLabel->setTextInteractionFlags(Qt::NoTextInteraction);
    ui->loadingInfoLabel->setFont(splashFont(0, false));
    ui->loadingInfoLabel->setStyleSheet(QStringLiteral("color: #2B4087;"));
    ui->loadingInfoLabel->setIndent(10);
    ui->loadingInfoLabel->setTextFormat(Qt::PlainText);
    retranslateUi();
}

ZoSplashWidget::~ZoSplashWidget()
{
    delete ui;
}

void ZoSplashWidget::retranslateUi()
{
    ui->appTitleLabel->setText(QString::fromLatin1(ZoProductInfo::ProductName));
    ui->appVersionLabel->setText(tr("Version") + QLatin1Char(' ') + QLatin1String(ZoProductInfo::Version) +
                                 QLatin1String(ZoProductInfo::Architecture));
    // A link takes the palette's link colour, not the label's: the anchor names its own.
    ui->websiteLabel->setText(QStringLiteral("<a href=\"%2\" style=\"color: #2B4087;\">%1</a>")
                                  .arg(tr("Product website").toHtmlEscaped(),
                                       ZoWebLinks::instance()->linksForCurrentLanguage().productSite.toHtmlEscaped()));
    ui->copyrightLabel->setText(ZoProductInfo::copyrightLine());
}

void ZoSplashWidget::setLoadingInfo(const QString &p_text)
{
    ui->loadingInfoLabel->setText(p_text);
}

QString ZoSplashWidget::loadingInfo() const
{
    return ui->loadingInfoLabel->text();
}

QLabel *ZoSplashWidget::websiteLabel() const
{
    return ui->websiteLabel;
}

QPixmap ZoSplashWidget::artwork() const
{
    return ui->bgImage->pixmap(Qt::ReturnByValue);
}
