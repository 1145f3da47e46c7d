// The buttons of the toolbar over selected text. Whatever the button did, the view stops
// asking for the toolbar, so it hides once used.
#include "view/commands/zotextselecttoolbarcommand.h"

#include "app/commands/zocommandids.h"
#include "pdf/zopdfdocument.h"
#include "view/zopdfdocumentsingleview.h"
#include "view/zopdfdocumentview.h"
#include "view/zopdftextselecttoolinterface.h"
#include "view/zopdftoolmanager.h"

namespace {

// The plain text-selection tool; the markup tools select text too but apply their own kind.
constexpr ZoPDFToolId TextSelectToolId = 7;
constexpr int CopyButton = 7;
constexpr int BookmarkButton = 8;

} // namespace

ZoTextSelectToolbarCommand::ZoTextSelectToolbarCommand(ZoCommandContext *p_context, int p_variant)
    : ZoCommand(ZoCommandIds::textSelectToolbar(p_variant), p_context), variantValue(p_variant)
{
}

ZoTextSelectToolbarCommand::~ZoTextSelectToolbarCommand() = default;

int ZoTextSelectToolbarCommand::execute()
{
    if (ZoCommand::arguments() && !argumentsAs<Arguments>())
        return ResultWrongArguments;
    auto *view = contextAs<ZoPDFDocumentSingleView>();
    if (!view)
        return ResultWrongContext;
    ZoPDFDocumentView *documentView = view->documentView();
    if (!documentView)
        return ResultWrongContext;

    if (variantValue == CopyButton) {
        if (ZoPDFDocument *document = documentView->pdfDocument())
            document->copySelectedText();
    } else if (variantValue == BookmarkButton) {
        documentView->createBookmarkFromView();
    } else if (variantValue >= 0 && variantValue < CopyButton) {
        ZoPDFToolManager *tools = documentView->toolManager();
        auto *select = dynamic_cast<ZoPDFTextSelectToolInterface *>(tools->activeTool());
        if (tools->activeToolId() == TextSelectToolId && select && select->selectType() == 0) {
            select->applyToSelection(variantValue + 1);
            view->requestRepaint(true);
        }
    }
    view->setTextSelectToolbarRequested(false);
    return ResultDone;
}
