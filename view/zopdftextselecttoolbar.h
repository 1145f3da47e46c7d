// The small tool bar that floats over a single view at the text selection: the text
// commands the setting view/text_select_toolbar/buttons picks, shown while the text
// selection tool asks for it and its anchor page is on screen.
#pragma once

#include <QList>
#include <QPointF>
#include <QPointer>
#include <QToolBar>

class ZoCommandManager;
class ZoPDFDocumentSingleView;

class ZoPDFTextSelectToolbar
{
public:
    // The buttons by their bit in the setting, in the order they are added.
    struct Button
    {
        int bit;
        int commandId;
        const char *icon;
        const char *text;
        const char *whatsThis;
    };
    static const Button Buttons[8];

    // Makes the command actions of the view's manager for the chosen buttons. The tool bar
    // itself, a child of the view, is made when first shown or asked for: the first tool
    // bar of the process loads every image format plugin (for its extension button's
    // picture), which the first page does not need.
    void build(ZoPDFDocumentSingleView *p_view, ZoCommandManager *p_manager);
    QToolBar *toolBar() const;

    bool requested = false;
    // -1 for none.
    int anchorPage = -1;
    // In PDF user space of the anchor page.
    QPointF anchorPoint;

    // Shows the tool bar with its bottom-left corner at the anchor, kept inside the view,
    // or hides it.
    void place(ZoPDFDocumentSingleView *p_view);

private:
    // The view that holds this tool bar, and so outlives it.
    ZoPDFDocumentSingleView *view = nullptr;
    // Children of the view until the tool bar takes them.
    QList<QPointer<QAction>> actions;
    mutable QPointer<QToolBar> bar;
};
