// The unsupported-feature notice: its widgets, look, list and do-not-show-again choice.
#include "view/zopdfunsupportedfeaturenotificationwidget.h"

#include "app/zoapplication.h"
#include "app/zosettings.h"
#include "app/zosettingvalue.h"
#include "app/zostylesheetloader.h"
#include "pdf/zopdflibrary.h"

#include <QCheckBox>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Collects reported unsupported features and shows them in a fixed-size notice at the bottom left
// of its parent. A report from the library's signal is stored under its feature type, and
// updateContent() then decides whether the notice is visible and rebuilds its text. The setting
// under this key gates both storing and showing; closing the notice writes it from the check box
// and empties the list.
const char *const showKey = "msg_overlay/unsupported_feature_reporting/show";

} // namespace

ZoPDFUnsupportedFeatureNotificationWidget::ZoPDFUnsupportedFeatureNotificationWidget(QWidget *p_parent)
    : QWidget(p_parent)
{
    // A QWidget subclass does not paint a style sheet background by itself; this attribute makes
    // it do so.
    setAttribute(Qt::WA_StyledBackground);
    // Creates the child widgets that the style calls and updateContent() below dereference, so it
    // must stay ahead of them.
    setupUi();
    if (const ZoApplication *app = ZoApplication::instance())
        setStyleSheet(app->styleSheetLoader()->loadStyleSheet(QStringLiteral(":style/msg_overlay/unsup_feature_widget.qss")));
    // Set on the two widgets themselves, so these rules win over conflicting ones inherited from
    // the notice's own sheet.
    scrollArea->setStyleSheet(QStringLiteral("QScrollArea {background-color:transparent; border:none;}"));
    scrollAreaWidgetContents->setStyleSheet(QStringLiteral("background-color:transparent;"));
    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(6);
    shadow->setOffset(1, 1);
    shadow->setColor(QColor(0, 0, 0, 64));
    // The widget takes ownership of the effect. Alpha 64 of 255 makes the shadow about a quarter
    // opaque.
    setGraphicsEffect(shadow);
    // Nothing has been reported yet, so this hides the notice until the first report.
    updateContent();
    // Reports come from the thread inside the engine: queued onto this one.
    connect(ZoPDFLibrary::instance(), &ZoPDFLibrary::sUnsupportedFeatureReported, this,
            &ZoPDFUnsupportedFeatureNotificationWidget::onUnsupportedFeatueReported);
}

ZoPDFUnsupportedFeatureNotificationWidget::~ZoPDFUnsupportedFeatureNotificationWidget() = default;

void ZoPDFUnsupportedFeatureNotificationWidget::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ZoPDFUnsupportedFeatureNotificationWidget"));
    resize(350, 250);
    // Equal minimum and maximum fix the size, so a longer list scrolls instead of growing the
    // notice.
    setMinimumSize(350, 250);
    setMaximumSize(350, 250);
    auto *verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    // Made without a parent; addLayout() below hands it to the vertical layout.
    auto *horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    headline = new QLabel(this);
    headline->setObjectName(QStringLiteral("headlineLabel"));
    headline->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QFont headlineFont = headline->font();
    headlineFont.setPointSize(10);
    headlineFont.setBold(true);
    headlineFont.setWeight(75);
    headline->setFont(headlineFont);
    headline->setText(tr("Non supported features detected:"));
    closeButtonWidget = new QPushButton(this);
    closeButtonWidget->setObjectName(QStringLiteral("closeButton"));
    closeButtonWidget->setIcon(QIcon(QStringLiteral(":/img/titlebar/close.svg")));
    horizontalLayout->addWidget(headline);
    horizontalLayout->addWidget(closeButtonWidget);
    verticalLayout->addLayout(horizontalLayout);

    scrollArea = new QScrollArea(this);
    scrollArea->setObjectName(QStringLiteral("scrollArea"));
    // Lets the contents follow the viewport's width, which gives the word-wrapped label a width to
    // break its lines at.
    scrollArea->setWidgetResizable(true);
    scrollArea->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scrollAreaWidgetContents = new QWidget();
    scrollAreaWidgetContents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    scrollAreaWidgetContents->setGeometry(0, 0, 330, 173);
    auto *verticalLayout2 = new QVBoxLayout(scrollAreaWidgetContents);
    verticalLayout2->setObjectName(QStringLiteral("verticalLayout_2"));
    features = new QLabel(scrollAreaWidgetContents);
    features->setObjectName(QStringLiteral("featuresLabel"));
    features->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    QFont featuresFont = features->font();
    featuresFont.setPointSize(9);
    features->setFont(featuresFont);
    features->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    features->setWordWrap(true);
    // Descriptions are the engine's texts, shown as they are.
    features->setTextFormat(Qt::PlainText);
    features->setText(tr("..."));
    verticalLayout2->addWidget(features);
    // The scroll area takes ownership of the parentless contents widget. Qt wants the contents'
    // layout in place before this call.
    scrollArea->setWidget(scrollAreaWidgetContents);
    verticalLayout->addWidget(scrollArea);

    doNotShowAgain = new QCheckBox(this);
    doNotShowAgain->setObjectName(QStringLiteral("doNotShowAgainCheckBox"));
    doNotShowAgain->setText(tr("Do not show again"));
    verticalLayout->addWidget(doNotShowAgain);
    setWindowTitle(QString());
    // Connects by name: the child called closeButton gets its clicked signal joined to
    // on_closeButton_clicked(). Renaming either side breaks the connection at run time without a
    // compile error, and the children must exist and be named before this call.
    QMetaObject::connectSlotsByName(this);
}

void ZoPDFUnsupportedFeatureNotificationWidget::updatePosition()
{
    // Leaves a margin of 10 pixels at the left and bottom: in a parent 800 high, the 250 high
    // notice gets y = 800 - 250 - 10 = 540. The position comes from the parent's height at the
    // time of the call.
    if (const QWidget *parent = parentWidget())
        setGeometry(10, parent->height() - height() - 10, width(), height());
}

void ZoPDFUnsupportedFeatureNotificationWidget::onUnsupportedFeatueReported(int p_featureType,
                                                                            QString p_featureDescription,
                                                                            bool p_isKnownFeature)
{
    // A report dropped here is not kept, so one that arrives while the setting is off does not
    // appear when it is turned on later.
    if (!p_isKnownFeature || !zoSettingValue(QLatin1String(showKey)).toBool())
        return;
    reportedFeatures.insert(p_featureType, p_featureDescription);
    updateContent();
}

void ZoPDFUnsupportedFeatureNotificationWidget::on_closeButton_clicked()
{
    const ZoApplication *app = ZoApplication::instance();
    // A ticked box stores false. Without an application object the choice is not saved, but the
    // notice still closes.
    if (ZoSettings *settings = app ? app->settings() : nullptr)
        settings->setValue(QLatin1String(showKey), !doNotShowAgain->isChecked());
    // With the list empty, updateContent() hides the notice whatever the setting says; if showing
    // is still on, a later report brings it back with new entries only.
    reportedFeatures.clear();
    updateContent();
}

void ZoPDFUnsupportedFeatureNotificationWidget::updateContent()
{
    // Read at each update rather than cached, so a changed setting counts from the next update on.
    const bool shown = zoSettingValue(QLatin1String(showKey)).toBool();
    if (reportedFeatures.isEmpty() || !shown) {
        hide();
        return;
    }
    show();
    // Puts the notice above its sibling widgets, which could otherwise cover it.
    raise();
    updatePosition();
    QString text;
    // Rebuilds the whole text from the stored reports, one description to a line; the label's
    // plain text format keeps the line breaks.
    for (const QString &description : qAsConst(reportedFeatures))
        text += description + QLatin1Char('\n');
    features->setText(text);
    // Each update that shows the notice clears the box, so a tick counts only if it is made after
    // the latest report.
    doNotShowAgain->setChecked(false);
}
