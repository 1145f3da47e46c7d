// The link page of the "props" tab.
#include "sidemenus/zopdflinkpropertiessidemenu.h"

#include "ui_zopdflinkpropertiessidemenu.h"

#include "app/zodocument.h"
#include "app/zoiconloader.h"
#include "engine/fpdf_doc.h"
#include "engine_ext/fpdf_zobookmark.h"
#include "engine_ext/fpdf_zodest.h"
#include "pdf/zopdflibrary.h"
#include "pdf/zopdflinkhelper.h"
#include "sidemenus/zopdftargetedits.h"
#include "view/zopdfdocumentview.h"
#include "widgets/messagebox/zomessageboxes.h"

#include <QMutexLocker>

// Lets the user change where one link leads while the edits wait in the widgets. bind() loads the
// link's current target into the type box, the stacked page and the two editors; later changes
// pass through markChanged(), which enables Apply and Revert. The enabled state of Apply doubles
// as the record of unapplied edits, and release() reads it to decide whether to ask. The updating
// flag tells loading from editing. Apply writes to the engine under its mutex, announces the edit
// and binds again, so the editors show what the engine now holds.
ZoPDFLinkPropertiesSideMenu::ZoPDFLinkPropertiesSideMenu(QWidget *p_parent, ZoPDFDocumentView *p_view)
    : ZoPDFPropertiesSideMenu(p_parent, p_view, LinkProperties, ZoPDFProperties::LinkKind),
      ui(std::make_unique<Ui::ZoPDFLinkPropertiesSideMenu>())
{
    // setupUi() also connects the slots named on_object_signal, so a widget and its slot must be
    // renamed together. The two editors' slots don't follow that pattern and are connected by hand
    // below.
    ui->setupUi(this);
    ui->linkStackedWidget->setSizeFollowsCurrentPage(false, true);
    ui->applyButton->setIcon(loadIcon(QStringLiteral(":/img/misc/checkbox_tick_24x24.png")));
    ui->revertButton->setIcon(loadIcon(QStringLiteral(":/img/misc/revert_24x24.png")));
    connect(ui->destEditWidget, &ZoPDFDestinationEditWidget::sDelayedChangesMade, this,
            &ZoPDFLinkPropertiesSideMenu::onDestEditWidgetDelayedChangesMade);
    connect(ui->actionTreeEditWidget, &ZoPDFActionTreeEditWidget::sDelayedChangesMade, this,
            &ZoPDFLinkPropertiesSideMenu::onActionTreeEditWidgetDelayedChangesMade);
    setChanged(false);
}

// Defined here because the unique_ptr needs the full Ui class to delete it, and the header just
// declares it.
ZoPDFLinkPropertiesSideMenu::~ZoPDFLinkPropertiesSideMenu() = default;

QString ZoPDFLinkPropertiesSideMenu::title() const
{
    return tr("Link properties");
}

// The QPointer turns null by itself when the properties object is destroyed; the other two tests
// cover an object that lives on with its document or link cleared.
bool ZoPDFLinkPropertiesSideMenu::hasLink() const
{
    return linkProperties && linkProperties->engineDocument() && linkProperties->link();
}

void ZoPDFLinkPropertiesSideMenu::setChanged(bool p_changed)
{
    ui->applyButton->setEnabled(p_changed);
    ui->revertButton->setEnabled(p_changed);
}

void ZoPDFLinkPropertiesSideMenu::markChanged()
{
    if (!updating && hasLink())
        setChanged(true);
}

void ZoPDFLinkPropertiesSideMenu::bind(ZoPDFProperties *p_properties)
{
    // Setting the combo box and filling the editors can emit the same signals as the user's edits,
    // so the flag has to be up before the first of them.
    updating = true;
    linkProperties = qobject_cast<ZoPDFLinkProperties *>(p_properties);
    if (hasLink()) {
        FPDF_DOCUMENT document = linkProperties->engineDocument();
        FPDF_LINK link = linkProperties->link();
        QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
        const int type = FPDFLink_GetDestType(link);
        // The engine's target type is used directly as the combo box index, and Apply reads the
        // index back as a type, so the entries must keep the order of the engine's values.
        ui->linkTypeComboBox->setCurrentIndex(type);
        ui->linkStackedWidget->setCurrentIndex(ZoPDFTargetEdits::stackPageOf(type));
        const ZoPDFDestination destination = ZoPDFLinkHelper::destination(document, link);
        const QString name = type == ZOPDF_TARGET_NAMED_DEST ? ZoPDFLinkHelper::namedDestination(link) : QString();
        ZoPDFTargetEdits::fillDestinationEditor(ui->destEditWidget, document, type, name, destination);
        ZoPDFTargetEdits::fillActionEditor(ui->actionTreeEditWidget, document, linkProperties->pageCount(),
                                           linkProperties->formHandle(),
                                           type == ZOPDF_TARGET_ACTION ? FPDFLink_GetAction(link) : nullptr);
    }
    updating = false;
    setChanged(false);
}

void ZoPDFLinkPropertiesSideMenu::release(ZoPDFProperties *)
{
    // The question comes before the pointer is cleared, because applying needs the link. Yes runs
    // the button's own slot, including its check of the target.
    if (hasLink() && ui->applyButton->isEnabled()) {
        const QString text = tr("A link has been modified, but the changes were not applied yet.") +
                             QStringLiteral("\n\n") + tr("Do you want to apply the changes now?");
        if (execMessageBox(window(), tr("Question"), text, ZoMessageBoxYes | ZoMessageBoxNo, ZoMessageBoxQuestion) ==
            ZoMessageBoxYes)
            on_applyButton_clicked();
    }
    linkProperties = nullptr;
    ui->destEditWidget->setDocument(nullptr);
    ui->actionTreeEditWidget->clear();
    setChanged(false);
}

void ZoPDFLinkPropertiesSideMenu::on_linkTypeComboBox_currentIndexChanged(int p_index)
{
    if (updating)
        return;
    // Just the widgets change here; the link keeps its old target until Apply.
    ui->linkStackedWidget->setCurrentIndex(ZoPDFTargetEdits::stackPageOf(p_index));
    ui->destEditWidget->setDestinationKind(p_index);
    markChanged();
}

void ZoPDFLinkPropertiesSideMenu::onDestEditWidgetDelayedChangesMade()
{
    markChanged();
}

void ZoPDFLinkPropertiesSideMenu::onActionTreeEditWidgetDelayedChangesMade()
{
    markChanged();
}

// No copy of the old state is needed: the engine still holds the last applied target, and bind()
// reads it again.
void ZoPDFLinkPropertiesSideMenu::on_revertButton_clicked()
{
    if (!hasLink())
        return;
    setChanged(false);
    bind(linkProperties);
}

void ZoPDFLinkPropertiesSideMenu::on_applyButton_clicked()
{
    if (!hasLink())
        return;
    const int type = ui->linkTypeComboBox->currentIndex();
    // A non-empty text means refusal. It is checked before anything is written, and the early
    // return leaves the edits and both buttons as they are.
    const QString problem = ZoPDFTargetEdits::refusal(type, ui->destEditWidget);
    if (!problem.isEmpty()) {
        execMessageBox(window(), tr("Warning"), problem + QStringLiteral("\n\n") + tr("Nothing has been changed."),
                       ZoMessageBoxOk, ZoMessageBoxWarning, QSize(0, 0), false, Qt::PlainText);
        return;
    }
    {
        // The lock ends with this block, so slots run by emitEdited() below, such as the
        // relabelling in the links panel that takes the engine mutex, don't run under it.
        QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
        // The target setters take a link dictionary as they take an outline item.
        auto *target = reinterpret_cast<FPDF_BOOKMARK>(linkProperties->link());
        if (type == ZOPDF_TARGET_ACTION)
            ZoPDFTargetEdits::writeAction(linkProperties->engineDocument(), target, ui->actionTreeEditWidget,
                                          [](FPDF_BOOKMARK p_link) {
                                              // The pointer was cast to the bookmark type for the
                                              // setter, so it is cast back here to read the action
                                              // through the link call.
                                              return FPDFLink_GetAction(reinterpret_cast<FPDF_LINK>(p_link));
                                          });
        else
            ZoPDFTargetEdits::writeDestination(linkProperties->engineDocument(), target, type, ui->destEditWidget);
    }
    // Cleared before the signal goes out, so a release() caused by it finds no pending edits to
    // ask about.
    setChanged(false);
    if (ZoPDFDocumentView *view = documentView()) {
        if (ZoDocument *document = view->document())
            document->setModified(true);
    }
    linkProperties->emitEdited();
    // Tested again because a slot of the signal may have released the properties in the meantime.
    if (linkProperties)
        bind(linkProperties);
}
