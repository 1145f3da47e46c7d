// The bookmark page of the "props" tab.
#include "sidemenus/zopdfbookmarkpropertiessidemenu.h"

#include "ui_zopdfbookmarkpropertiessidemenu.h"

#include "app/zodocument.h"
#include "app/zoiconloader.h"
#include "engine/fpdf_doc.h"
#include "engine_ext/fpdf_zobookmark.h"
#include "interaction/zopdfbookmarkproperties.h"
#include "pdf/zopdfbookmarkhelper.h"
#include "pdf/zopdflibrary.h"
#include "sidemenus/zopdftargetedits.h"
#include "view/zopdfdocumentview.h"
#include "widgets/messagebox/zomessageboxes.h"

#include <QMutexLocker>

// Shows one bookmark's label, colour, style and target for editing, and writes them back only when
// the user applies them. bind() fills the controls from the engine, edits enable Apply and Revert,
// and apply() checks the input before writing all of it under the engine lock. The enabled state
// of the Apply button doubles as the record of unapplied edits, which release() consults before
// letting the bookmark go. While bind() runs, the updating flag keeps the signals of the controls
// it fills from counting as edits.
ZoPDFBookmarkPropertiesSideMenu::ZoPDFBookmarkPropertiesSideMenu(QWidget *p_parent, ZoPDFDocumentView *p_view)
    : ZoPDFPropertiesSideMenu(p_parent, p_view, BookmarkProperties, ZoPDFProperties::BookmarkKind),
      ui(std::make_unique<Ui::ZoPDFBookmarkPropertiesSideMenu>())
{
    ui->setupUi(this);
    ui->linkStackedWidget->setSizeFollowsCurrentPage(false, true);
    ui->applyButton->setIcon(loadIcon(QStringLiteral(":/img/misc/checkbox_tick_24x24.png")));
    ui->revertButton->setIcon(loadIcon(QStringLiteral(":/img/misc/revert_24x24.png")));
    // These three slots do not follow the on_object_signal naming by which setupUi() connects the
    // others, so they are connected by hand.
    connect(ui->colorButton, &ZoColorPickButton::sPickedColorChanged, this,
            &ZoPDFBookmarkPropertiesSideMenu::onPickedColorChanged);
    connect(ui->destEditWidget, &ZoPDFDestinationEditWidget::sDelayedChangesMade, this,
            &ZoPDFBookmarkPropertiesSideMenu::onDestEditWidgetDelayedChangesMade);
    connect(ui->actionTreeEditWidget, &ZoPDFActionTreeEditWidget::sDelayedChangesMade, this,
            &ZoPDFBookmarkPropertiesSideMenu::onActionTreeEditWidgetDelayedChangesMade);
    setChanged(false);
}

ZoPDFBookmarkPropertiesSideMenu::~ZoPDFBookmarkPropertiesSideMenu() = default;

QString ZoPDFBookmarkPropertiesSideMenu::title() const
{
    return tr("Bookmark properties");
}

// Tests all three links, as the properties object can be there while its document or bookmark is
// not. The engine handles are used only after this check.
bool ZoPDFBookmarkPropertiesSideMenu::hasBookmark() const
{
    return bookmarkProperties && bookmarkProperties->engineDocument() && bookmarkProperties->bookmark();
}

void ZoPDFBookmarkPropertiesSideMenu::setChanged(bool p_changed)
{
    ui->applyButton->setEnabled(p_changed);
    ui->revertButton->setEnabled(p_changed);
}

// Without a bookmark there is nothing to apply, so the buttons stay disabled.
void ZoPDFBookmarkPropertiesSideMenu::markChanged()
{
    if (hasBookmark())
        setChanged(true);
}

// Also serves to reload the same bookmark after Revert and Apply. Without a bookmark the controls
// keep their content and only the buttons are disabled.
void ZoPDFBookmarkPropertiesSideMenu::bind(ZoPDFProperties *p_properties)
{
    updating = true;
    bookmarkProperties = qobject_cast<ZoPDFBookmarkProperties *>(p_properties);
    if (hasBookmark()) {
        FPDF_DOCUMENT document = bookmarkProperties->engineDocument();
        FPDF_BOOKMARK bookmark = bookmarkProperties->bookmark();
        // Held until the end of the block, because the target editors are filled from engine
        // handles too.
        QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
        ui->labelLineEdit->setText(ZoPDFBookmarkHelper::title(bookmark));
        ui->colorButton->setColor(ZoPDFBookmarkHelper::color(bookmark));
        // Keeps a style outside the list within its four entries: 7 selects entry 3 and -1 selects
        // entry 0.
        ui->styleComboBox->setCurrentIndex(qBound(0, FPDFBookmark_GetStyle(bookmark), 3));
        const int type = FPDFBookmark_GetTargetType(bookmark);
        // The target type is used directly as the list index, and apply() reads it back the same
        // way, so the order of the list entries must match the engine's type values.
        ui->linkTypeComboBox->setCurrentIndex(type);
        ui->linkStackedWidget->setCurrentIndex(ZoPDFTargetEdits::stackPageOf(type));
        const ZoPDFDestination destination = ZoPDFBookmarkHelper::destination(document, bookmark);
        const QString name =
            type == ZOPDF_TARGET_NAMED_DEST ? ZoPDFBookmarkHelper::namedDestination(bookmark) : QString();
        ZoPDFTargetEdits::fillDestinationEditor(ui->destEditWidget, document, type, name, destination);
        ZoPDFTargetEdits::fillActionEditor(ui->actionTreeEditWidget, document, bookmarkProperties->pageCount(),
                                           bookmarkProperties->formHandle(),
                                           type == ZOPDF_TARGET_ACTION ? FPDFBookmark_GetAction(bookmark) : nullptr);
    }
    updating = false;
    setChanged(false);
}

void ZoPDFBookmarkPropertiesSideMenu::release(ZoPDFProperties *)
{
    // Asked only while the bookmark still exists. Applying has to come before the pointer is
    // cleared below, as on_applyButton_clicked() needs it.
    if (hasBookmark() && ui->applyButton->isEnabled()) {
        const QString text = tr("A bookmark has been modified, but the changes were not applied yet.") +
                             QStringLiteral("\n\n") + tr("Do you want to apply the changes now?");
        if (execMessageBox(window(), tr("Question"), text, ZoMessageBoxYes | ZoMessageBoxNo, ZoMessageBoxQuestion) ==
            ZoMessageBoxYes)
            on_applyButton_clicked();
    }
    bookmarkProperties = nullptr;
    ui->destEditWidget->setDocument(nullptr);
    ui->actionTreeEditWidget->clear();
    setChanged(false);
}

void ZoPDFBookmarkPropertiesSideMenu::on_linkTypeComboBox_currentIndexChanged(int p_index)
{
    if (updating)
        return;
    // During bind() this is skipped, because bind() picks the stack page and fills the editors
    // itself.
    ui->linkStackedWidget->setCurrentIndex(ZoPDFTargetEdits::stackPageOf(p_index));
    ui->destEditWidget->setDestinationKind(p_index);
    markChanged();
}

void ZoPDFBookmarkPropertiesSideMenu::on_labelLineEdit_textChanged(QString)
{
    if (!updating)
        markChanged();
}

void ZoPDFBookmarkPropertiesSideMenu::on_styleComboBox_currentIndexChanged(int)
{
    if (!updating)
        markChanged();
}

void ZoPDFBookmarkPropertiesSideMenu::onPickedColorChanged(QColor, QColor)
{
    if (!updating)
        markChanged();
}

void ZoPDFBookmarkPropertiesSideMenu::onDestEditWidgetDelayedChangesMade()
{
    markChanged();
}

void ZoPDFBookmarkPropertiesSideMenu::onActionTreeEditWidgetDelayedChangesMade()
{
    if (!updating)
        markChanged();
}

// Undoes edits by reading the bookmark again; they have lived in the controls, not in the
// bookmark, until apply() writes them.
void ZoPDFBookmarkPropertiesSideMenu::on_revertButton_clicked()
{
    if (!hasBookmark())
        return;
    setChanged(false);
    bind(bookmarkProperties);
}

// Returns the reason why the input cannot be applied, or an empty string when it can. The label is
// checked before the target, so only the first problem is reported.
QString ZoPDFBookmarkPropertiesSideMenu::refusal() const
{
    // An empty title is refused by renaming in the tree as well; a page the document lacks
    // or an empty name would leave the bookmark pointing nowhere.
    if (ui->labelLineEdit->text().isEmpty())
        return tr("The label of a bookmark must not be empty.");
    return ZoPDFTargetEdits::refusal(ui->linkTypeComboBox->currentIndex(), ui->destEditWidget);
}

// Needs a bookmark, which the caller checks. Every check comes before the first write, so a
// refusal leaves the bookmark untouched.
bool ZoPDFBookmarkPropertiesSideMenu::apply()
{
    const QString problem = refusal();
    if (!problem.isEmpty()) {
        execMessageBox(window(), tr("Warning"), problem + QStringLiteral("\n\n") + tr("Nothing has been changed."),
                       ZoMessageBoxOk, ZoMessageBoxWarning, QSize(0, 0), false, Qt::PlainText);
        return false;
    }
    FPDF_DOCUMENT document = bookmarkProperties->engineDocument();
    FPDF_BOOKMARK bookmark = bookmarkProperties->bookmark();
    // Taken only after the message box is done with, so the engine is not locked while the user
    // reads it.
    QMutexLocker locker(ZoPDFLibrary::instance()->engineMutex());
    ZoPDFBookmarkHelper::setTitle(bookmark, ui->labelLineEdit->text());
    ZoPDFBookmarkHelper::setColor(bookmark, ui->colorButton->color());
    // A combo box without a selection has index -1, which is written as style 0.
    FPDFBookmark_SetStyle(bookmark, qBound(0, ui->styleComboBox->currentIndex(), 3));
    const int type = ui->linkTypeComboBox->currentIndex();
    if (type == ZOPDF_TARGET_ACTION)
        ZoPDFTargetEdits::writeAction(document, bookmark, ui->actionTreeEditWidget, &FPDFBookmark_GetAction);
    else
        ZoPDFTargetEdits::writeDestination(document, bookmark, type, ui->destEditWidget);
    return true;
}

void ZoPDFBookmarkPropertiesSideMenu::on_applyButton_clicked()
{
    if (!hasBookmark() || !apply())
        return;
    // Comes before emitEdited(), so that a release() set off by that signal finds no unapplied
    // edits and does not ask about them.
    setChanged(false);
    if (ZoPDFDocumentView *view = documentView()) {
        if (ZoDocument *document = view->document())
            document->setModified(true);
    }
    bookmarkProperties->emitEdited();
    // Checked again because handlers of the signal may have released the bookmark. Binding anew
    // shows the values as the engine now holds them.
    if (bookmarkProperties)
        bind(bookmarkProperties);
}
