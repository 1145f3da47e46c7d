// What the bookmark and link properties panels share: a target (none, page destination,
// named destination or action) shown in the destination editor and written back into the
// outline item or link dictionary.
#pragma once

#include "engine/fpdf_view.h"
#include "pdf/zopdfdestination.h"

#include <QString>

class ZoPDFActionTreeEditWidget;
class ZoPDFDestinationEditWidget;

namespace ZoPDFTargetEdits {

// The page of the link stack for a target type: 0 none, 1 both destination kinds, 2 action.
int stackPageOf(int p_targetType);

// Fills the editor without announcing anything.
void fillDestinationEditor(ZoPDFDestinationEditWidget *p_editor, FPDF_DOCUMENT p_document, int p_targetType,
                           const QString &p_name, const ZoPDFDestination &p_destination);

// Why the editor's target of the type cannot be written; empty when it can. A page the
// document lacks or an empty name would leave the item pointing nowhere.
QString refusal(int p_targetType, const ZoPDFDestinationEditWidget *p_editor);

// Writes a target of type none, page or named destination into the dictionary (an outline
// item, or a link passed as one); the caller holds the engine lock and has checked refusal.
void writeDestination(FPDF_DOCUMENT p_document, FPDF_BOOKMARK p_target, int p_targetType,
                      const ZoPDFDestinationEditWidget *p_editor);

// Shows the action and its chain (none for null) in the editor, without announcing anything;
// the editor keeps its own copy. The caller holds the engine lock.
void fillActionEditor(ZoPDFActionTreeEditWidget *p_editor, FPDF_DOCUMENT p_document, int p_pageCount,
                      FPDF_FORMHANDLE p_form, FPDF_ACTION p_action);

// Writes the editor's action chain as the dictionary's new action, or clears the target
// when the editor holds none. The old action stays referenced while the new one is written
// (the editor's unchanged actions copy from it) and is let go afterwards. p_newAction reads
// the dictionary's action. The caller holds the engine lock.
void writeAction(FPDF_DOCUMENT p_document, FPDF_BOOKMARK p_target, const ZoPDFActionTreeEditWidget *p_editor,
                 FPDF_ACTION (*p_newAction)(FPDF_BOOKMARK));

} // namespace ZoPDFTargetEdits
