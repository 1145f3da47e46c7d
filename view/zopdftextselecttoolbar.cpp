// Building and placing the text-selection tool bar.
#include "view/zopdftextselecttoolbar.h"

#include "app/commands/zocommandaction.h"
#include "app/commands/zocommandids.h"
#include "app/commands/zocommandmanager.h"
#include "app/zoaction.h"
#include "app/zoiconloader.h"
#include "app/zosettingvalue.h"
#include "view/zopdfdocsingleviewtransformgraph.h"
#include "view/zopdfdocumentsingleview.h"
#include "widgets/misc/zouiscale.h"

#include <QCoreApplication>
#include <QFile>
#include <QAction>
#include <QToolBar>

#include <algorithm>
#include <cmath>

// Builds one command action per button chosen in the settings, gathers them in a tool bar made on
// first need, and keeps that bar just above an anchor point on a page. build has to come first, as
// it stores the view and fills the action list; toolBar then makes the bar once, and place shows,
// sizes and moves it or hides it. Each entry here ties a bit of the setting to a command, an icon
// and texts that are only marked for translation and looked up in build. Table order is the order
// in the bar.
const ZoPDFTextSelectToolbar::Button ZoPDFTextSelectToolbar::Buttons[8] = {
    {1, ZoCommandIds::TextSelectHighlight,
     ":img/menu/comment_text_highlight.svg", QT_TRANSLATE_NOOP("ZoPDFDocumentSingleView", "Highlight"),
     QT_TRANSLATE_NOOP("ZoPDFDocumentSingleView", "Highlight the selected text.")},
    {2, ZoCommandIds::TextSelectUnderline,
     ":img/menu/comment_text_underline.svg", QT_TRANSLATE_NOOP("ZoPDFDocumentSingleView", "Underline"),
     QT_TRANSLATE_NOOP("ZoPDFDocumentSingleView", "Underline the selected text.")},
    {8, ZoCommandIds::TextSelectStrikeOut,
     ":img/menu/comment_text_strike_out.svg", QT_TRANSLATE_NOOP("ZoPDFDocumentSingleView", "Strike out"),
     QT_TRANSLATE_NOOP("ZoPDFDocumentSingleView", "Strike out the selected text.")},
    {4, ZoCommandIds::TextSelectSquiggly,
     ":img/menu/comment_text_squiggly.svg",
     QT_TRANSLATE_NOOP("ZoPDFDocumentSingleView", "Zig-zag underline"),
     QT_TRANSLATE_NOOP("ZoPDFDocumentSingleView", "Zig-zag underline the selected text.")},
    {16, ZoCommandIds::TextSelectLink,
     ":img/menu/comment_text_link.svg", QT_TRANSLATE_NOOP("ZoPDFDocumentSingleView", "Create text link"),
     QT_TRANSLATE_NOOP("ZoPDFDocumentSingleView", "Create a link at the selected text.")},
    {32, ZoCommandIds::TextSelectBlacken,
     ":img/menu/blackening_text.svg", QT_TRANSLATE_NOOP("ZoPDFDocumentSingleView", "Blacken text"),
     QT_TRANSLATE_NOOP("ZoPDFDocumentSingleView",
                       "Blacken the selected text. Text contents get permanently removed.")},
    {128, ZoCommandIds::TextSelectCopy,
     ":img/misc/copy.svg", QT_TRANSLATE_NOOP("ZoPDFDocumentSingleView", "Copy text"),
     QT_TRANSLATE_NOOP("ZoPDFDocumentSingleView", "Copy selected text to the clipboard.")},
    {256, ZoCommandIds::TextSelectBookmark,
     ":img/menu/start_create_bookmark.svg", QT_TRANSLATE_NOOP("ZoPDFDocumentSingleView", "Add bookmark"),
     QT_TRANSLATE_NOOP("ZoPDFDocumentSingleView", "Create a new bookmark at the position of selected text.")},
};

// Call this once, before toolBar(): actions are appended to the list, and one added after the bar
// was made would not appear in it.
void ZoPDFTextSelectToolbar::build(ZoPDFDocumentSingleView *p_view, ZoCommandManager *p_manager)
{
    view = p_view;
    const int selected = zoSettingValue(QStringLiteral("view/text_select_toolbar/buttons")).toInt();
    for (const Button &button : Buttons) {
        // The setting is a bit mask: 131 is 128 + 2 + 1 and gives highlight, underline and copy.
        // Bits without an entry, such as 64, have no effect.
        if (!(selected & button.bit))
            continue;
        // Icons the resources do not hold yet stay empty rather than fail at every paint.
        const QString icon = QString::fromLatin1(button.icon);
        ZoCommandAction *action =
            p_manager->createCommandAction(button.commandId, QFile::exists(icon) ? loadIcon(icon) : QIcon(),
                                           QCoreApplication::translate("ZoPDFDocumentSingleView", button.text),
                                           false, 0);
        action->setWhatsThis(QCoreApplication::translate("ZoPDFDocumentSingleView", button.whatsThis));
        ZoAction::applyTooltip(action);
        // The view owns the action until toolBar() passes it to the bar, so it is freed even if no
        // bar is ever made.
        action->setParent(p_view);
        actions.append(action);
    }
}

QToolBar *ZoPDFTextSelectToolbar::toolBar() const
{
    // Without a view from build the result is null, which callers have to expect.
    if (bar || !view)
        return bar;
    bar = new QToolBar(view);
    bar->setStyleSheet(QStringLiteral(".QToolBar {background: white; border: 1px solid gray; }"));
    bar->setIconSize(uiScaled(QSize(24, 24), view));
    bar->hide();
    for (QAction *action : actions) {
        if (!action)
            continue;
        action->setParent(bar);
        bar->addAction(action);
    }
    return bar;
}

void ZoPDFTextSelectToolbar::place(ZoPDFDocumentSingleView *p_view)
{
    const bool show = requested && zoSettingValue(QStringLiteral("view/text_select_toolbar/enabled")).toBool()
                      && anchorPage >= 0 && p_view->visiblePages().contains(anchorPage);
    if (!show) {
        // Tests the member rather than calling toolBar(), so that no bar is made merely to be
        // hidden.
        if (bar && !bar->isHidden())
            bar->hide();
        return;
    }
    if (!toolBar())
        return;
    if (bar->isHidden())
        bar->show();
    // A child without a layout keeps whatever size it had; the buttons decide it.
    if (bar->size() != bar->sizeHint())
        bar->resize(bar->sizeHint());
    int page = anchorPage;
    const QPointF corner = p_view->mapPoint(anchorPoint, ZoPDFDocSingleViewTransformGraph::SpacePDFUserSpace,
                                            ZoPDFDocSingleViewTransformGraph::SpaceViewPixels, &page);
    const QSize view = p_view->viewSize();
    const QSize size = bar->size();
    // The inner min keeps the right edge in view, and the outer max wins when the bar is wider
    // than the view. At x 700, a bar 300 wide moves to 500 in a view 800 wide; in one 200 wide,
    // min gives -100 and max 0.
    const double left = std::max(0.0, std::min(corner.x(), double(view.width() - size.width())));
    // The bar's bottom edge rests on the anchor: y 200 with a height of 40 gives 160. At y 25 the
    // result would be -15, so the bar stays at 0 and overlaps the point.
    const double top = std::max(0.0, std::min(corner.y() - size.height(), double(view.height() - size.height())));
    bar->move(int(std::trunc(left)), int(std::trunc(top)));
}
