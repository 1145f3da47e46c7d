// Readers and writers of actions as Qt values. Each function takes the engine lock itself.
#pragma once

#include "engine/fpdf_view.h"
#include "pdf/zopdfdestination.h"

#include <QList>
#include <QString>

namespace ZoPDFActionHelper {

// Writes the destination as the action's explicit destination; nothing for null arguments.
void setDestination(FPDF_DOCUMENT p_document, FPDF_ACTION p_action, const ZoPDFDestination &p_destination);
// The display name of a raw action type (0..18); empty above 18.
QString actionTypeName(int p_rawType, bool p_longForm, bool p_empty);
QString filePath(FPDF_ACTION p_action);
QString javaScript(FPDF_ACTION p_action);
QString namedActionName(FPDF_ACTION p_action);
QString namedDestination(FPDF_ACTION p_action);
QString uri(FPDF_DOCUMENT p_document, FPDF_ACTION p_action);
// The action and its follow-ups, depth first, each once: a damaged file may chain `Next`
// entries into a cycle.
void actionChain(FPDF_ACTION p_action, QList<FPDF_ACTION> &p_chain);

} // namespace ZoPDFActionHelper

// The review states of the comment layer (0 None .. 7 other) and the engine's (2 .. 9).
int annotationStateFromEngine(int p_engineState);
int annotationStateToEngine(int p_state);
// The resize handle across from a handle 0..7, and from a grip 0..10 (grips 9 and 10 stand
// for handles 7 and 0, grip 8 has none).
int oppositeHandleIndex(int p_handle);
int oppositeHandleIndexOfGrip(int p_grip);
// The document-information key by index, empty outside 0..7.
QString documentInfoKey(int p_index);
