// The overlay panel's widgets, look, placement and its do-not-show-again choice.
#include "view/zopdfdocumentviewoverlaymessagewidget.h"

#include "app/zoapplication.h"
#include "app/zosettings.h"
#include "app/zostylesheetloader.h"
#include "widgets/misc/zouiscale.h"

#include <QCheckBox>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Null while no application object exists, so callers test the result before they use it.
ZoSettings *settingsStore()
{
    const ZoApplication *app = ZoApplication::instance();
    return app ? app->settings() : nullptr;
}

// Picks the style sheet variant: Warning loads doc_view_msg_widget_warn.qss, and a type outside
// the known ones falls back to the information look.
QString styleSuffix(int p_type)
{
    switch (p_type) {
    case ZoPDFDocumentViewOverlayMessageWidget::Warning:
        return QStringLiteral("_warn");
    case ZoPDFDocumentViewOverlayMessageWidget::Error:
        return QStringLiteral("_err");
    default:
        return QStringLiteral("_info");
    }
}

} // namespace

// Builds and fills the panel but only stores size, anchor and margin; it has no place over its
// parent until updatePosition() runs.
ZoPDFDocumentViewOverlayMessageWidget::ZoPDFDocumentViewOverlayMessageWidget(
    QWidget *p_parent, const QString &p_title, const QString &p_text, int p_type, const QString &p_settingsKey,
    const QSize &p_size, int p_anchor, int p_margin)
    : QWidget(p_parent), key(p_settingsKey), overlaySize(p_size), anchorIndex(p_anchor), margin(p_margin)
{
    // A QWidget subclass does not paint a style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    // Closing also deletes the panel, so a pointer kept elsewhere must not outlive the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setupUi();
    if (const ZoApplication *app = ZoApplication::instance()) {
        setStyleSheet(app->styleSheetLoader()->loadStyleSheet(QStringLiteral(":style/msg_overlay/doc_view_msg_widget")
                                                              + styleSuffix(p_type) + QStringLiteral(".qss")));
    }
    // Set on the scroll area and its contents themselves, so that the panel's own background shows
    // through behind the text.
    scrollArea->setStyleSheet(QStringLiteral("QScrollArea {background-color:transparent; border:none;}"));
    scrollAreaContents->setStyleSheet(QStringLiteral("background-color:transparent;"));
    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(6);
    shadow->setOffset(1, 1);
    shadow->setColor(QColor(0, 0, 0, 64));
    setGraphicsEffect(shadow);
    // Document and script texts reach these labels: never as markup.
    text->setTextFormat(Qt::PlainText);
    title->setTextFormat(Qt::PlainText);
    text->setText(p_text);
    title->setText(p_title);

    ZoSettings *settings = settingsStore();
    // The choice is offered only for a key the settings already hold; with the box hidden, the
    // panel simply closes.
    if (key.isEmpty() || !settings || !settings->contains(key)) {
        doNotShowAgain->hide();
    } else {
        doNotShowAgain->show();
        // The setting means "show" and the box means the opposite: a stored true leaves it
        // unchecked.
        doNotShowAgain->setChecked(!settings->value(key).toBool());
    }
}

ZoPDFDocumentViewOverlayMessageWidget::~ZoPDFDocumentViewOverlayMessageWidget() = default;

void ZoPDFDocumentViewOverlayMessageWidget::setupUi()
{
    box = new QVBoxLayout(this);
    // This local is the scaled inner spacing and hides the member of the same name, which is the
    // distance to the parent's edge.
    const int margin = uiScaled(9, this);
    box->setContentsMargins(margin, margin, margin, margin);
    box->setSpacing(margin);

    auto *header = new QHBoxLayout();
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(margin);
    title = new QLabel(this);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPointSize(10);
    title->setFont(titleFont);
    closeButtonWidget = new QPushButton(this);
    closeButtonWidget->setIcon(QIcon(QStringLiteral(":img/titlebar/close.svg")));
    closeButtonWidget->setIconSize(uiScaled(QSize(16, 16), this));
    closeButtonWidget->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(closeButtonWidget, &QPushButton::clicked, this, &ZoPDFDocumentViewOverlayMessageWidget::onCloseButtonClicked);
    header->addWidget(title);
    header->addWidget(closeButtonWidget);
    box->addLayout(header);

    scrollArea = new QScrollArea(this);
    // The contents follow the viewport's width, so the text wraps there and a long message scrolls
    // inside the fixed panel size.
    scrollArea->setWidgetResizable(true);
    scrollArea->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Made without a parent because setWidget() below takes ownership.
    scrollAreaContents = new QWidget();
    auto *contents = new QVBoxLayout(scrollAreaContents);
    contents->setContentsMargins(0, 0, 0, 0);
    contents->setSpacing(0);
    text = new QLabel(scrollAreaContents);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    text->setWordWrap(true);
    QFont textFont = text->font();
    textFont.setPointSize(9);
    text->setFont(textFont);
    contents->addWidget(text);
    scrollArea->setWidget(scrollAreaContents);
    box->addWidget(scrollArea);

    doNotShowAgain = new QCheckBox(tr("Do not show again"), this);
    box->addWidget(doNotShowAgain);
}

bool ZoPDFDocumentViewOverlayMessageWidget::isShownForKey(const QString &p_settingsKey)
{
    if (p_settingsKey.isEmpty())
        return true;
    ZoSettings *settings = settingsStore();
    // Without a settings store the message is shown rather than lost.
    return !settings || !settings->contains(p_settingsKey) || settings->value(p_settingsKey).toBool();
}

// Computes from the parent's present size, so it has to run again after each resize of the parent.
void ZoPDFDocumentViewOverlayMessageWidget::updatePosition()
{
    const QWidget *parent = parentWidget();
    if (!parent)
        return;
    const int width = parent->width();
    const int height = parent->height();
    const int w = overlaySize.width();
    const int h = overlaySize.height();
    // Anchors count down the columns: 0 to 2 left, 3 to 5 centre, 6 to 8 right. Anchor 7 with a
    // 300 x 100 panel, margin 10 and an 800 x 600 parent gives column 2, row 1, so x = 490 and y =
    // 250.
    const int column = anchorIndex / 3;
    const int row = anchorIndex % 3;
    // An anchor outside 0 to 8 has no cell in the grid, and the panel gets an empty rectangle.
    if (anchorIndex < 0 || anchorIndex > 8) {
        setGeometry(QRect());
        return;
    }
    const int x = column == 0 ? margin : column == 1 ? (width - w) / 2 : width - margin - w;
    const int y = row == 0 ? margin : row == 1 ? (height - h) / 2 : height - margin - h;
    setGeometry(x, y, w, h);
}

void ZoPDFDocumentViewOverlayMessageWidget::onCloseButtonClicked()
{
    ZoSettings *settings = settingsStore();
    // Stored before the close, as the box goes away with the panel. An unchecked box writes true,
    // so the message keeps appearing; a key missing from the settings is not created.
    if (!key.isEmpty() && settings && settings->contains(key))
        settings->setValue(key, !doNotShowAgain->isChecked());
    QWidget::close();
}
