// The start page over the empty document area.
#include "dialogs/zolandingpagewidget.h"

#include "app/commands/zocommandids.h"
#include "app/commands/zocommandmanager.h"
#include "app/zoapplication.h"
#include "app/zofilepath.h"
#include "app/zoiconloader.h"
#include "app/zomainwidgetinterface.h"
#include "app/zoproductinfo.h"
#include "app/zosettings.h"
#include "app/zotextutils.h"
#include "app/zotooltip.h"
#include "dialogs/zoweblinks.h"
#include "ui_zolandingpagewidget.h"
#include "view/commands/zoopenpdfdocumentsarguments.h"
#include "view/commands/zoopenpdfdocumentsresults.h"
#include "widgets/messagebox/zomessagebox.h"
#include "widgets/messagebox/zomessageboxes.h"
#include "widgets/misc/zoorientablepushbutton.h"
#include "widgets/misc/zouiscale.h"

#include <QGraphicsDropShadowEffect>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Lays out a start page with first steps, recent files and foldable side panels, and turns clicks
// into calls on the main widget and its command manager. The first show fills the recent-file list
// and then applies the stored fold states. A fold change stores its flag, after which
// updateWidth() resizes the page and asks the main widget to place it again. placeInRect()
// positions the page together with its two unfold buttons; these are siblings of the page, not
// children, so their visibility has to be kept in step with it by hand.
const char *const lastFilesVisibleKey = "landing_page/last_files_visible";
const char *const extrasVisibleKey = "landing_page/extras_visible";
// Carries the full path on a recent file's button, whose text holds only a number and a shortened
// name.
const char *const filePathProperty = "filepath";

// The page's own widths at 96 dpi: the middle column and the two side panels.
constexpr int middleWidth = 550;
constexpr int lastFilesWidth = 200;
constexpr int extrasWidth = 100;
// The unfold buttons stand beside the page, this wide and high.
constexpr int unfoldButtonWidth = 30;
constexpr int unfoldButtonHeight = 100;
// Room for a recent file's name on its button.
constexpr int recentNameWidth = 135;

// Null without an application or a main widget, and also when the main widget does not implement
// the interface, so callers have to test the result.
ZoMainWidgetInterface *mainWidgetInterface()
{
    const ZoApplication *app = ZoApplication::instance();
    return app ? dynamic_cast<ZoMainWidgetInterface *>(app->mainWidget()) : nullptr;
}

ZoCommandManager *mainCommandManager()
{
    ZoMainWidgetInterface *mainWidget = mainWidgetInterface();
    return mainWidget ? mainWidget->commandManager() : nullptr;
}

// An invalid QVariant also stands for missing settings; storedFlag() then falls back to true.
QVariant storedValue(const char *p_key)
{
    const ZoApplication *app = ZoApplication::instance();
    const ZoSettings *settings = app ? app->settings() : nullptr;
    return settings ? settings->value(QLatin1String(p_key)) : QVariant();
}

void storeValue(const char *p_key, bool p_value)
{
    const ZoApplication *app = ZoApplication::instance();
    if (ZoSettings *settings = app ? app->settings() : nullptr)
        settings->setValue(QLatin1String(p_key), p_value);
}

// A setting of the key table read as a flag; true (its default) while there is none.
bool storedFlag(const char *p_key)
{
    const QVariant value = storedValue(p_key);
    return value.isValid() ? value.toBool() : true;
}

void setImage(QLabel *p_label, const QString &p_path, int p_side)
{
    // The same scaled square serves as the label's limit and as the size asked of the icon, so the
    // label is not capped below its image.
    const QSize size = uiScaled(QSize(p_side, p_side), p_label);
    p_label->setMaximumSize(size);
    p_label->setPixmap(loadIcon(p_path).pixmap(size));
}

} // namespace

ZoLandingPageWidget::ZoLandingPageWidget(QWidget *p_parent) : QWidget(p_parent), ui(new Ui_ZoLandingPageWidget)
{
    ui->setupUi(this);
    // The form's sizes are for 96 dpi; the text grows with the screen's resolution.
    for (QWidget *panel :
         {ui->lastFilesWidget, ui->titleWidget, ui->firstStepsWidget, ui->copyrightWidget, ui->extrasWidget})
        panel->setFixedWidth(uiScaled(panel->minimumWidth(), this));
    // A first size only: updateWidth() replaces it as soon as the page is shown.
    resize(uiScaled(size(), this));

    const QSize foldIconSize = uiScaled(QSize(24, 24), this);
    ui->lastFilesFoldButton->setIcon(loadIcon(QStringLiteral(":img/landing/fold_r.svg")));
    ui->lastFilesFoldButton->setIconSize(foldIconSize);
    ui->extrasFoldButton->setIcon(loadIcon(QStringLiteral(":img/landing/fold_l.svg")));
    ui->extrasFoldButton->setIconSize(foldIconSize);
    ui->openFileButton->setIcon(loadIcon(QStringLiteral(":img/mainmenu/open.svg")));
    ui->openFileButton->setIconSize(uiScaled(QSize(20, 20), this));
    for (QLabel *dot : {ui->step1DotLabel, ui->step2DotLabel, ui->step3DotLabel, ui->step4DotLabel})
        setImage(dot, QStringLiteral(":img/misc/dot.svg"), 20);
    setImage(ui->step1IconLabel, QStringLiteral(":img/mainmenu/open.svg"), 48);
    setImage(ui->step2IconLabel, QStringLiteral(":img/landing/dragdrop_files.svg"), 48);
    setImage(ui->step3IconLabel, QStringLiteral(":img/landing/recently.svg"), 48);
    setImage(ui->step4IconLabel, QStringLiteral(":img/landing/help.svg"), 48);

    ui->appTitleLabel->setText(QString::fromLatin1(ZoProductInfo::ProductName));
    ui->appVersionLabel->setText(
        QStringLiteral("Version %1%2")
            .arg(QLatin1String(ZoProductInfo::Version), QLatin1String(ZoProductInfo::Architecture)));
    // The label reads this as rich text, so both the caption and the address are escaped; a quote
    // or an ampersand in either would otherwise disturb the markup.
    ui->websiteLabel->setText(QStringLiteral("<a href=\"%2\">%1</a>")
                                  .arg(tr("Product website").toHtmlEscaped(),
                                       ZoWebLinks::instance()->linksForCurrentLanguage().productSite.toHtmlEscaped()));
    ui->copyrightLabel->setText(ZoProductInfo::copyrightLine());

    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(20);
    shadow->setOffset(4, 4);
    shadow->setColor(QColor(0, 0, 0, 64));
    // The page takes ownership of the effect. It covers the page and its children, but not the
    // unfold buttons, which have another parent.
    setGraphicsEffect(shadow);

    const QIcon unfoldIcon = loadIcon(QStringLiteral(":img/landing/fold_u.svg"));
    lastFilesUnfold =
        new ZoOrientablePushButton(ZoOrientablePushButton::CounterClockwise, tr("Last files"), parentWidget());
    lastFilesUnfold->setObjectName(QStringLiteral("lastFilesUnfoldButton"));
    lastFilesUnfold->setLayoutDirection(Qt::RightToLeft);
    extrasUnfold = new ZoOrientablePushButton(ZoOrientablePushButton::Clockwise, tr("Extras"), parentWidget());
    extrasUnfold->setObjectName(QStringLiteral("extrasUnfoldButton"));
    for (ZoOrientablePushButton *button : {lastFilesUnfold, extrasUnfold}) {
        button->setIcon(unfoldIcon);
        button->setIconSize(foldIconSize);
        // Shown only by the fold states, never with their parent.
        button->hide();
    }
    // Connected by hand, because connecting slots by object name only reaches children of the
    // page, and these buttons belong to its parent.
    connect(lastFilesUnfold, &QPushButton::clicked, this, &ZoLandingPageWidget::onLastFilesUnfoldButtonClicked);
    connect(extrasUnfold, &QPushButton::clicked, this, &ZoLandingPageWidget::onExtrasUnfoldButtonClicked);
}

ZoLandingPageWidget::~ZoLandingPageWidget()
{
    // The form object is not a QObject child, so nothing else deletes it. The widgets it points to
    // are owned by their parents.
    delete ui;
}

bool ZoLandingPageWidget::storedLastFilesVisible() const
{
    return storedFlag(lastFilesVisibleKey);
}

void ZoLandingPageWidget::placeInRect(const QRect &p_area)
{
    if (!p_area.isValid() || p_area.isNull() || p_area.isEmpty())
        return;
    const int w = width();
    const int h = height();
    const int buttonWidth = uiScaled(unfoldButtonWidth, this);
    const int buttonHeight = uiScaled(unfoldButtonHeight, this);
    // While the recent files are folded, the unfold button stands left of the page and needs its
    // own width kept free.
    const int margin = storedLastFilesVisible() ? 0 : buttonWidth;
    const int y = qMax(p_area.top(), p_area.top() + p_area.height() / 2 - h / 2);
    // At 96 dpi with the list folded, an area from 0 with width 800 and a page of 550 give max(30,
    // 400 - 275) = 125. With an area of 600 it is max(30, 25) = 30, and the button beside the page
    // starts exactly at 0.
    const int x = qMax(p_area.left() + margin, p_area.left() + p_area.width() / 2 - w / 2);
    setGeometry(x, y, w, h);
    // The extras button's first column is the page's last one.
    extrasUnfold->setGeometry(x + w - 1, y, buttonWidth, buttonHeight);
    // Set even while the button is hidden, so that it is already in place when a fold shows it.
    lastFilesUnfold->setGeometry(x - buttonWidth, y, buttonWidth, buttonHeight);
}

void ZoLandingPageWidget::updateRecentFilesList()
{
    // The layout is made on the first rebuild and reused by the later ones.
    auto *layout = qobject_cast<QVBoxLayout *>(ui->lastFilesContainerWidget->layout());
    if (!layout) {
        layout = new QVBoxLayout(ui->lastFilesContainerWidget);
        layout->setContentsMargins(0, 0, 0, 1);
        layout->setSpacing(uiScaled(5, this));
    }
    // The button clicked may be the one asking for the rebuild: deleted later, not now.
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            // Hidden at once, since deleteLater() leaves the old button alive until control
            // returns to the event loop, and it would show among the new ones until then.
            widget->hide();
            widget->deleteLater();
        }
        // takeAt() hands the item over to the caller. Deleting it does not delete the widget it
        // held.
        delete item;
    }

    // Never shown: it only lends the font a tool button gets, which can differ from the page's
    // own, so that names are measured as they will be drawn.
    QToolButton measure;
    const QFont font = measure.font();
    const ZoApplication *app = ZoApplication::instance();
    // The application reads the stored list in whichever form it has: a list holding a
    // path with "|" in it is stored as a JSON array.
    const QStringList paths = app ? app->recentFiles() : QStringList();
    const QIcon icon = loadIcon(QStringLiteral(":img/mainmenu/recent_document.svg"));
    // Twenty stored paths give 15 buttons, three give 3, and an empty list leaves the panel
    // without any.
    const int count = qMin(int(paths.size()), MaxRecentFileButtons);
    for (int i = 0; i < count; ++i) {
        const QString &path = paths.at(i);
        QString folder, baseName, extension;
        splitFilePath(path, folder, baseName, extension);
        // A name without an extension shows without a dot.
        const QString name = extension.isEmpty() ? baseName : baseName + QLatin1Char('.') + extension;
        // Shortened before the ampersands are doubled: the extra characters are not drawn and must
        // not count towards the width, and the cut cannot split a doubled pair.
        const QString shortened = elideText(uiScaled(recentNameWidth, this), font, true, name, QString(), ZoElideLeft);
        auto *button = new QToolButton(ui->lastFilesContainerWidget);
        // A tool button takes "&" for a shortcut mark.
        button->setText(
            QStringLiteral("%1. %2").arg(i + 1).arg(QString(shortened).replace(QLatin1Char('&'), QLatin1String("&&"))));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setAutoRaise(true);
        button->setIconSize(uiScaled(QSize(20, 20), this));
        button->setIcon(icon);
        button->setFixedHeight(uiScaled(24, this));
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        // The selector keeps the colour to the button itself; a bare rule would also reach its
        // tooltip.
        button->setStyleSheet(QStringLiteral(".QToolButton { color: #4080a0;}"));
        button->setProperty(filePathProperty, path);
        button->setToolTip(plainTextToolTip(path));
        connect(button, &QToolButton::clicked, this, &ZoLandingPageWidget::onLastFileButtonClicked);
        layout->addWidget(button);
    }
    // During the first show this is skipped, because the fold states are not applied yet;
    // showEvent() has the width computed right after, once they are.
    if (firstShown)
        updateWidth();
}

void ZoLandingPageWidget::updateWidth()
{
    // Added up unscaled and scaled once at the end: 550 with the recent files folded, 550 + 200 =
    // 750 with them open.
    int width = middleWidth;
    // isHidden() tells the panel's own state. isVisible() would also be false while the page or
    // its window is hidden, and the width would come out too small.
    if (!ui->lastFilesWidget->isHidden())
        width += lastFilesWidth;
    if (!ui->extrasWidget->isHidden())
        width += extrasWidth;
    width = uiScaled(width, this);
    // The form's height, or more where the content needs it (fifteen recent files, the
    // steps' wrapped lines at a larger font): squeezed, the rows would be cut.
    int height = qMax(uiScaled(476, this), layout()->totalMinimumSize().height());
    // Wrapped text gets taller as the page gets narrower, so the height is asked for the width
    // just worked out.
    if (layout()->hasHeightForWidth())
        height = qMax(height, layout()->totalHeightForWidth(width));
    resize(width, height);
    // Resizing keeps the top-left corner, which leaves the page off centre. The resize has to come
    // first, as placeInRect() works with the page's current size.
    if (ZoMainWidgetInterface *mainWidget = mainWidgetInterface())
        mainWidget->placeLandingPage();
}

void ZoLandingPageWidget::setLastFilesVisible(bool p_visible)
{
    ui->lastFilesWidget->setVisible(p_visible);
    // As a sibling, the button would appear even while the page is hidden, hence the second
    // condition.
    lastFilesUnfold->setVisible(!p_visible && !isHidden());
    // Stored before updateWidth(), since placeInRect() reads the stored flag to decide on the
    // margin.
    storeValue(lastFilesVisibleKey, p_visible);
    updateWidth();
}

void ZoLandingPageWidget::setExtrasVisible(bool)
{
    ui->extrasWidget->hide();
    extrasUnfold->hide();
    // Replaces a stored true, and the true that storedFlag() assumes for a missing key.
    storeValue(extrasVisibleKey, false);
    updateWidth();
}

void ZoLandingPageWidget::setVisible(bool p_visible)
{
    // Showing the page can run showEvent() inside this call, so the stored flag is read for the
    // button only afterwards.
    QWidget::setVisible(p_visible);
    // The constructor's form set-up comes through here before the buttons exist.
    if (lastFilesUnfold)
        lastFilesUnfold->setVisible(p_visible && !storedLastFilesVisible());
    if (extrasUnfold)
        extrasUnfold->hide();
}

void ZoLandingPageWidget::showEvent(QShowEvent *p_event)
{
    QWidget::showEvent(p_event);
    // Rebuilt on each show, so files opened since the last time appear.
    updateRecentFilesList();
    if (!firstShown) {
        // Set before the setters run, so that a show event arriving during them would not apply
        // the stored states again. From here on only the fold buttons change the states.
        firstShown = true;
        setLastFilesVisible(storedLastFilesVisible());
        setExtrasVisible(storedFlag(extrasVisibleKey));
    }
}

void ZoLandingPageWidget::on_openFileButton_clicked()
{
    if (ZoCommandManager *manager = mainCommandManager())
        manager->executeCommand(ZoCommandIds::OpenDocumentsWithDialog);
}

void ZoLandingPageWidget::onLastFileButtonClicked()
{
    ZoMainWidgetInterface *mainWidget = mainWidgetInterface();
    ZoCommandManager *manager = mainWidget ? mainWidget->commandManager() : nullptr;
    // All recent-file buttons share this slot and are told apart by sender(), which is null when
    // the slot is called directly; nothing happens then.
    auto *button = qobject_cast<QToolButton *>(sender());
    if (!manager || !button)
        return;
    const QVariant stored = button->property(filePathProperty);
    if (!stored.isValid() || stored.isNull() || stored.toString().isEmpty())
        return;
    // Copied out of the button, so that the steps below do not depend on a button which a rebuild
    // of the list would delete.
    const QString path = stored.toString();
    ZoOpenPDFDocumentsArguments arguments;
    arguments.filePaths = QStringList{path};
    ZoOpenPDFDocumentsResults results;
    // Zero counts as success; for other results the list of failed paths decides whether to ask.
    if (manager->executeCommand(ZoCommandIds::OpenDocuments, &arguments, &results) == 0)
        return;
    // Only a file that failed is worth forgetting: a password question the user cancelled
    // says nothing about the file.
    if (results.failedPaths.isEmpty())
        return;
    // The page is a child of the main widget: its window is the main window.
    const int answer = execMessageBox(window(), QString(),
                                      tr("Open recently used file failed.\nDo you want to remove the entry from list?"),
                                      ZoMessageBoxYes | ZoMessageBoxNo, ZoMessageBoxQuestion);
    // Closing the question without choosing Yes keeps the entry as well.
    if (answer != ZoMessageBoxYes)
        return;
    if (ZoApplication *app = ZoApplication::instance())
        app->removeRecentFile(path);
    // The buttons do not follow the stored list by themselves. The rebuild also renumbers them:
    // once entry 2 is gone, the former entry 3 is shown as 2.
    updateRecentFilesList();
}

void ZoLandingPageWidget::runLink(const QString &p_link)
{
    ZoMainWidgetInterface *mainWidget = mainWidgetInterface();
    if (!mainWidget)
        return;
    // The two menu links need only the main widget, the other two also its command manager.
    // Without a manager those match no branch and nothing happens.
    if (p_link == QLatin1String("open-file-menu"))
        mainWidget->openMainMenu();
    else if (p_link == QLatin1String("open-file-recently-menu"))
        mainWidget->openRecentFilesMenu();
    else if (p_link == QLatin1String("open-file") && mainWidget->commandManager())
        mainWidget->commandManager()->executeCommand(ZoCommandIds::OpenDocumentsWithDialog);
    else if (p_link == QLatin1String("help-website") && mainWidget->commandManager())
        mainWidget->commandManager()->executeCommand(ZoCommandIds::OpenHelpWebsite);
}

void ZoLandingPageWidget::on_firstStep1Label_linkActivated(const QString &p_link)
{
    // Each label lets through only the ids meant for its own step, even though runLink() knows
    // more.
    if (p_link == QLatin1String("open-file-menu") || p_link == QLatin1String("open-file"))
        runLink(p_link);
}

void ZoLandingPageWidget::on_firstStep3Label_linkActivated(const QString &p_link)
{
    if (p_link == QLatin1String("open-file-menu") || p_link == QLatin1String("open-file-recently-menu"))
        runLink(p_link);
}

void ZoLandingPageWidget::on_firstStep4Label_linkActivated(const QString &p_link)
{
    if (p_link == QLatin1String("help-website"))
        runLink(p_link);
}

void ZoLandingPageWidget::on_lastFilesFoldButton_clicked()
{
    // One call covers the panel, the unfold button, the stored flag and the page's width, so they
    // cannot drift apart.
    setLastFilesVisible(false);
}

void ZoLandingPageWidget::onLastFilesUnfoldButtonClicked()
{
    setLastFilesVisible(true);
}

void ZoLandingPageWidget::on_extrasFoldButton_clicked()
{
    setExtrasVisible(false);
}

void ZoLandingPageWidget::onExtrasUnfoldButtonClicked()
{
    setExtrasVisible(true);
}

void ZoLandingPageWidget::on_websiteLabel_linkActivated(const QString &p_link)
{
    // The link is the address the constructor wrote into the label's anchor.
    ZoWebLinks::openWebAddress(p_link);
}
