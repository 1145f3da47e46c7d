// The target part of the properties panels.
#include "sidemenus/zopdftargetedits.h"

#include "engine_ext/fpdf_zobookmark.h"
#include "forms/actions/zopdfaction.h"
#include "forms/editors/zopdfactiontreeeditwidget.h"
#include "forms/editors/zopdfdestinationeditwidget.h"
#include "pdf/zopdfbookmarkhelper.h"

#include <QCoreApplication>

#include <memory>

namespace ZoPDFTargetEdits {

int stackPageOf(int p_targetType)
{
    switch (p_targetType) {
    case ZOPDF_TARGET_EXPLICIT_DEST:
    case ZOPDF_TARGET_NAMED_DEST:
        return 1;
    case ZOPDF_TARGET_ACTION:
        return 2;
    // No target and unknown types both show page 0.
    default:
        return 0;
    }
}

void fillDestinationEditor(ZoPDFDestinationEditWidget *p_editor, FPDF_DOCUMENT p_document, int p_targetType,
                           const QString &p_name, const ZoPDFDestination &p_destination)
{
    // The flag covers all the setters, so filling does not count as editing. Delayed changes are
    // cancelled last, so that nothing the setters queued fires after the flag is down again.
    p_editor->setUpdating(true);
    p_editor->setDocument(p_document);
    p_editor->setDestinationKind(p_targetType);
    p_editor->setNamedDestination(p_name);
    p_editor->setDestination(p_destination);
    p_editor->setUpdating(false);
    p_editor->cancelDelayedChanges();
}

// Checks just the value that belongs to the type. None and action pass without a look at the
// editor: writeAction deals with a missing action by clearing the target.
QString refusal(int p_targetType, const ZoPDFDestinationEditWidget *p_editor)
{
    switch (p_targetType) {
    case ZOPDF_TARGET_EXPLICIT_DEST:
        if (!p_editor->destination().isValid())
            return QCoreApplication::translate("ZoPDFTargetEdits", "The page destination is not valid.");
        break;
    case ZOPDF_TARGET_NAMED_DEST:
        if (p_editor->namedDestination().isEmpty())
            return QCoreApplication::translate("ZoPDFTargetEdits",
                                               "The name of the named page destination must not be empty.");
        break;
    default:
        break;
    }
    return QString();
}

void writeDestination(FPDF_DOCUMENT p_document, FPDF_BOOKMARK p_target, int p_targetType,
                      const ZoPDFDestinationEditWidget *p_editor)
{
    switch (p_targetType) {
    case ZOPDF_TARGET_NONE:
        FPDFBookmark_ClearTarget(p_target);
        break;
    case ZOPDF_TARGET_EXPLICIT_DEST:
        ZoPDFBookmarkHelper::setDestination(p_document, p_target, p_editor->destination());
        break;
    case ZOPDF_TARGET_NAMED_DEST: {
        // The local array keeps the bytes alive during the call. The length counts UTF-8 bytes,
        // not characters, so a name of one "ä" has length 2.
        const QByteArray name = p_editor->namedDestination().toUtf8();
        FPDFBookmark_SetNamedDest(p_target, name.constData(), static_cast<unsigned long>(name.size()));
        break;
    }
    // An action is left to writeAction; the dictionary stays as it is.
    default:
        break;
    }
}

void fillActionEditor(ZoPDFActionTreeEditWidget *p_editor, FPDF_DOCUMENT p_document, int p_pageCount,
                      FPDF_FORMHANDLE p_form, FPDF_ACTION p_action)
{
    // The wrapper lives for this call alone, and a null p_action makes a null wrapper, which
    // empties the editor.
    const std::unique_ptr<ZoPDFAction> action(p_action ? ZoPDFAction::create(p_document, p_form, p_action) : nullptr);
    p_editor->setAction(p_document, p_pageCount, action.get());
    p_editor->cancelDelayedChanges();
}

void writeAction(FPDF_DOCUMENT p_document, FPDF_BOOKMARK p_target, const ZoPDFActionTreeEditWidget *p_editor,
                 FPDF_ACTION (*p_newAction)(FPDF_BOOKMARK))
{
    const ZoPDFAction *action = p_editor->action();
    if (!action) {
        FPDFBookmark_ClearTarget(p_target);
        return;
    }
    // The order matters: without a backup no new action is created, so the existing one is not
    // replaced. The new one is filled only when p_newAction can read it back.
    if (FPDFBookmark_BackUpAction(p_target) && FPDFBookmark_CreateAction(p_target)) {
        if (FPDF_ACTION created = p_newAction(p_target))
            action->writeTo(p_document, created);
    }
    // Runs after a failed step as well, so that no backup entry stays behind in the dictionary.
    FPDFBookmark_RemoveActionBackup(p_target);
}

} // namespace ZoPDFTargetEdits
