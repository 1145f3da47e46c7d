// Saves the snapshot tool's last snapshot to an image file (203200).
#include "view/commands/zosavesnapshotinclipboardtofilecommand.h"

#include "view/zopdfdocumentview.h"

ZoSaveSnapshotInClipboardToFileCommand::ZoSaveSnapshotInClipboardToFileCommand(ZoCommandContext *p_context)
    : ZoCommand(203200, p_context)
{
}

ZoSaveSnapshotInClipboardToFileCommand::~ZoSaveSnapshotInClipboardToFileCommand() = default;

int ZoSaveSnapshotInClipboardToFileCommand::execute()
{
    if (ZoCommand::arguments() && !argumentsAs<Arguments>())
        return ResultWrongArguments;
    ZoPDFDocumentView *view = contextAs<ZoPDFDocumentView>();
    if (!view)
        return ResultWrongContext;
    // The work comes with the commands that need the main widget, the form layer and the
    // tools; until then the command says it did nothing.
    return ResultNothingDone;
}
