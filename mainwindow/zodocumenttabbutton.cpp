// A document tab and its mouse handling: press activates, dragging over another tab of
// the same bar swaps the two, releasing over another bar offers the tab to it.
#include "mainwindow/zodocumenttabbutton.h"

#include "app/zoapplication.h"
#include "app/zodocument.h"
#include "app/zodocumentview.h"
#include "app/zoiconloader.h"
#include "app/zostylesheetloader.h"
#include "mainwindow/zodocumenttabbar.h"
#include "widgets/misc/zoautotextshorteninglabel.h"
#include "widgets/misc/zouiscale.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextDocument>

// Both the bar and the view may be null. Without a view the caption and the tool tip stay empty,
// and without a document the tab shows no modified mark and follows no changes.
ZoDocumentTabButton::ZoDocumentTabButton(QWidget *p_parent, ZoDocumentTabBar *p_tabBar, ZoDocumentView *p_docView)
    : QWidget(p_parent), bar(p_tabBar), view(p_docView)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    if (const ZoApplication *app = ZoApplication::instance())
        styleSheetText = app->styleSheetLoader()->loadStyleSheet(QStringLiteral(":style/doctabbutton.qss"));
    setStyleSheet(styleSheetText);
    setAttribute(Qt::WA_StyledBackground, true);
    setFixedWidth(uiScaled(130, this));

    auto *layout = new QHBoxLayout();
    layout->setContentsMargins(uiScaled(10, this), 0, uiScaled(5, this), 0);
    layout->setSpacing(uiScaled(3, this));
    QString text;
    QString path;
    if (view) {
        text = view->caption(false, false, false);
        path = view->caption(true, false, false);
    }
    label = new ZoAutoTextShorteningLabel(text, this);
    setToolTipText(path);
    layout->addWidget(label);

    const int iconSide = uiScaled(10, this);
    QIcon closeIcon;
    // The icon carries its own picture for the disabled state, and both are rendered at the scaled
    // size that setIconSize gets below, so neither is stretched when drawn.
    closeIcon.addPixmap(loadIcon(QStringLiteral(":img/misc/close.svg")).pixmap(iconSide, iconSide), QIcon::Normal,
                        QIcon::Off);
    closeIcon.addPixmap(loadIcon(QStringLiteral(":img/misc/close_d.svg")).pixmap(iconSide, iconSide),
                        QIcon::Disabled, QIcon::Off);
    closeBtn = new QPushButton(closeIcon, QString(), this);
    closeBtn->setObjectName(QStringLiteral("close"));
    closeBtn->setIconSize(QSize(iconSide, iconSide));
    closeBtn->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Hidden to agree with active being false at the start: setActive returns early when nothing
    // changes, so setActive(false) on a new tab would not hide it.
    closeBtn->hide();
    layout->addWidget(closeBtn);
    connect(closeBtn, &QPushButton::clicked, this, &ZoDocumentTabButton::onCloseButtonClicked);

    setLayout(layout);
    adjustSize();

    if (view && view->document()) {
        ZoDocument *document = view->document();
        // The mark is set once by hand because the document may already be modified when the tab
        // is made; the connection below covers later changes.
        label->setSuffixText(document->isModified() ? QStringLiteral("*") : QString());
        connect(document, &ZoDocument::sModifiedChanged, this, &ZoDocumentTabButton::onDocumentModifiedChanged);
    }
}

ZoDocumentTabButton::~ZoDocumentTabButton()
{
    // A tab closed in the middle of a drag (by a shortcut, say) must not leave the drag
    // cursor behind.
    endDrag();
}

ZoDocumentTabBar *ZoDocumentTabButton::tabBar() const
{
    return bar;
}

ZoDocumentView *ZoDocumentTabButton::documentView() const
{
    return view;
}

// The new value must be stored before the sheet is applied again, as the sheet reads it through
// the active property. The early return spares that work when the state stays the same.
void ZoDocumentTabButton::setActive(bool p_active)
{
    if (active == p_active)
        return;
    active = p_active;
    closeBtn->setVisible(active);
    // A property selector is only evaluated when the sheet is applied.
    setStyleSheet(styleSheetText);
}

// With a label text of "report.pdf" on a modified document this gives "report.pdf*" with the
// suffix and "report.pdf" without it.
QString ZoDocumentTabButton::text(bool p_withSuffix) const
{
    if (!label)
        return QString();
    return p_withSuffix ? label->text() + label->suffixText() : label->text();
}

// Leaves the modified mark alone, which the label keeps apart from its text. When the view is gone
// the tab keeps its last caption.
void ZoDocumentTabButton::updateText()
{
    if (!view)
        return;
    label->setText(view->caption(false, false, false));
    setToolTipText(view->caption(true, false, false));
}

// A file name is outside input: one that looks like markup must show as it is.
void ZoDocumentTabButton::setToolTipText(const QString &p_path)
{
    // An empty path must stay an empty string, for which Qt shows no tool tip; converted, it would
    // become markup that is no longer empty.
    label->setToolTip(p_path.isEmpty() ? QString() : Qt::convertFromPlainText(p_path, Qt::WhiteSpaceNoWrap));
}

void ZoDocumentTabButton::onCloseButtonClicked()
{
    emit sTabCloseRequest(this);
}

void ZoDocumentTabButton::onDocumentModifiedChanged(const ZoDocument &p_document, bool p_modified)
{
    Q_UNUSED(p_document);
    label->setSuffixText(p_modified ? QStringLiteral("*") : QString());
    if (bar)
        bar->refreshTabsListMenuTexts();
}

// The widget found is handed out even when it belongs to no tab, because mouseReleaseEvent looks
// for a bar from there. It is null when no widget of this program is at the position.
ZoDocumentTabButton *ZoDocumentTabButton::tabAt(const QPoint &p_globalPos, QWidget **p_widget)
{
    QWidget *widget = QApplication::widgetAt(p_globalPos);
    if (p_widget)
        *p_widget = widget;
    if (!widget)
        return nullptr;
    if (auto *tab = qobject_cast<ZoDocumentTabButton *>(widget))
        return tab;
    return qobject_cast<ZoDocumentTabButton *>(widget->parentWidget());
}

// Can be called at any time, also twice. Qt stacks override cursors, so restoring without a drag
// of this tab could take away a cursor set elsewhere.
void ZoDocumentTabButton::endDrag()
{
    pressed = false;
    if (dragging) {
        dragging = false;
        QApplication::restoreOverrideCursor();
    }
}

void ZoDocumentTabButton::mousePressEvent(QMouseEvent *p_event)
{
    QWidget::mousePressEvent(p_event);
    if (p_event->button() != Qt::LeftButton && p_event->button() != Qt::RightButton)
        return;
    // A right press activates the tab too, so the request for its context menu, sent on release,
    // follows its activation.
    emit sTabActivateRequest(this);
    if (p_event->button() == Qt::LeftButton) {
        pressed = true;
        dragging = false;
    }
}

void ZoDocumentTabButton::mouseMoveEvent(QMouseEvent *p_event)
{
    QWidget::mouseMoveEvent(p_event);
    if (!(p_event->buttons() & Qt::LeftButton) || !pressed)
        return;
    // Qt keeps sending moves to the tab that was pressed, so the tab under the cursor has to be
    // looked up by global position.
    ZoDocumentTabButton *other = tabAt(p_event->globalPos());
    if (!other || other == this || other->tabBar() != bar)
        return;
    // Set once for each drag, to match the single restore in endDrag. Dragging A across B and then
    // C sends two swap requests but sets one cursor.
    if (!dragging)
        QApplication::setOverrideCursor(Qt::DragMoveCursor);
    dragging = true;
    emit sTabSwitchRequest(this, other);
}

void ZoDocumentTabButton::mouseReleaseEvent(QMouseEvent *p_event)
{
    QWidget::mouseReleaseEvent(p_event);
    // A press is enough here: a tab dropped on another bar is offered even if it crossed no tab of
    // its own bar on the way.
    if (p_event->button() == Qt::LeftButton && pressed) {
        QWidget *widget = nullptr;
        ZoDocumentTabButton *target = tabAt(p_event->globalPos(), &widget);
        if (target && target->tabBar() == bar)
            target = nullptr;
        ZoDocumentTabBar *targetBar = target ? target->tabBar() : nullptr;
        // Dropped on a bar but beside its tabs, there is no target tab; climbing the parents still
        // finds the bar, and the request then carries a null destination button. A drop on a tab
        // of the own bar climbs to that bar and is discarded below.
        for (QWidget *walk = widget; !targetBar && walk; walk = walk->parentWidget())
            targetBar = qobject_cast<ZoDocumentTabBar *>(walk);
        if (targetBar == bar)
            targetBar = nullptr;
        // The drag ends before the request goes out: a receiver may ask the user
        // something, and the drag cursor must not stay over its question.
        endDrag();
        if (targetBar)
            emit sTabTransferRequest(this, target, bar, targetBar);
    } else if (p_event->button() == Qt::RightButton && !pressed) {
        // Reached only while no left press is held, so a right click during a drag opens no menu.
        emit sTabOpenContextMenuRequest(this, p_event->globalPos());
    }
}
