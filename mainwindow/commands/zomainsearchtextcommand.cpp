// The search-field commands of the main widget.
#include "mainwindow/commands/zomainsearchtextcommand.h"

#include "app/commands/zocommandids.h"
#include "mainwindow/zomainwidget.h"

// One class serves three commands: the constructor turns the variant into an id, and execute
// switches on that id, not on the stored variant. The Variant values must therefore keep matching
// the ids counted from the search base. Only the request for the text needs a results record.
ZoMainSearchTextCommand::ZoMainSearchTextCommand(ZoCommandContext *p_context, int p_variant)
    : ZoCommand(ZoCommandIds::MainSearchBase + p_variant, p_context), variantValue(p_variant)
{
}

ZoMainSearchTextCommand::~ZoMainSearchTextCommand() = default;

int ZoMainSearchTextCommand::execute()
{
    if (ZoCommand::arguments() && !argumentsAs<Arguments>())
        return ResultWrongArguments;
    auto *mainWidget = contextAs<ZoMainWidget>();
    if (!mainWidget)
        return ResultWrongContext;
    switch (id()) {
    case ZoCommandIds::FocusSearchField:
        mainWidget->focusSearchField();
        return ResultDone;
    case ZoCommandIds::GetSearchText: {
        auto *results = resultsAs<Results>();
        if (!results)
            return ResultWrongResults;
        results->searchText = mainWidget->searchText();
        return ResultDone;
    }
    case ZoCommandIds::ClearSearchText:
        mainWidget->clearSearchText();
        return ResultDone;
    // An id outside the three, which a variant beyond the enum would give, leaves the field
    // untouched.
    default:
        return ResultNothingDone;
    }
}
