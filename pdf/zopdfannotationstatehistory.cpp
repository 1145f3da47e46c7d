// State histories.
#include "pdf/zopdfannotationstatehistory.h"

// Empties the history for refilling; authorsByState gets its keys 0 to 7 back, each with an empty
// set.
void ZoPDFAnnotationStateHistory::reset()
{
    states.clear();
    perAuthorState.clear();
    perAuthorStateNote.clear();
    authorsByState.clear();
    for (int state = 0; state < 8; ++state)
        authorsByState.insert(state, QSet<QString>());
    marked = 0;
    markedBy.clear();
    markingNote = nullptr;
}
