// The about window's content.
#include "dialogs/zoaboutwidget.h"

#include "app/zoiconloader.h"
#include "app/zoproductinfo.h"
#include "dialogs/zoweblinks.h"
#include "ui_zoaboutwidget.h"
#include "widgets/misc/zouiscale.h"
#include "widgets/window/zocustomtitlebarwindow.h"

ZoAboutWidget::ZoAboutWidget(QWidget *p_parent) : QWidget(p_parent), ui(new Ui_ZoAboutWidget)
{
    ui->setupUi(this);
    // The form's sizes are for 96 dpi; the text grows with the screen's resolution.
    setMinimumSize(uiScaled(minimumSize(), this));
    resize(uiScaled(size(), this));
    const QSize iconSize = uiScaled(QSize(128, 128), this);
    ui->iconLabel->setFixedSize(iconSize);
    ui->iconLabel->setPixmap(QIcon(QStringLiteral(":/img/app/paperlynxviewer.svg")).pixmap(iconSize));
    ui->closeButton->setIcon(loadIcon(QStringLiteral(":img/misc/close.svg")));
    ui->closeButton->setIconSize(uiScaled(QSize(24, 24), this));

    ui->appNameLabel->setText(QString::fromLatin1(ZoProductInfo::ProductName));
    ui->versionLabel->setText(tr("Version") + QLatin1Char(' ') + QLatin1String(ZoProductInfo::Version) +
                              QLatin1String(ZoProductInfo::Architecture));
    // All texts go into the link line in one arg call, so a percent sign inside an address is not
    // taken for another placeholder.
    const ZoWebLinkSet links = ZoWebLinks::instance()->linksForCurrentLanguage();
    // The link texts are ours and the addresses come from the table; a translation is
    // plain text all the same.
    ui->websiteLabel->setText(
        QStringLiteral("%1:&nbsp;&nbsp;&nbsp;<a href=\"%3\">%2</a>&nbsp;&nbsp;&nbsp;<a href=\"%5\">%4</a>"
                       "&nbsp;&nbsp;&nbsp;<a href=\"%7\">%6</a>")
            .arg(tr("Websites").toHtmlEscaped(), tr("Product").toHtmlEscaped(), links.productSite.toHtmlEscaped(),
                 tr("Developer").toHtmlEscaped(), links.developerSite.toHtmlEscaped(), tr("Publisher").toHtmlEscaped(),
                 links.publisherSite.toHtmlEscaped()));
    ui->extraLabel->setText(
        QStringLiteral("%1: %2").arg(tr("Sole distributor"), QLatin1String(ZoProductInfo::Distributor)));
    ui->copyrightLabel->setText(ZoProductInfo::copyrightLine());
}

ZoAboutWidget::~ZoAboutWidget()
{
    // The form object is no QObject child and has to be deleted by hand; the widgets it points to
    // belong to this widget.
    delete ui;
}

void ZoAboutWidget::on_closeButton_clicked()
{
    closeContentWindow(this);
}

void ZoAboutWidget::on_websiteLabel_linkActivated(const QString &p_link)
{
    // QLabel emits this signal only while openExternalLinks is off in the form.
    ZoWebLinks::openWebAddress(p_link);
}
