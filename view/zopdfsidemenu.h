// The base of the panels in a document view's side menus (pages, bookmarks, comments,
// links, quick access, the tool and properties panels). The panels themselves sit above
// the view layer; the document view builds them through ZoPDFSideMenuFactory and reaches
// them through this base, by their kind. The few calls the view makes on one particular
// panel (the bookmarks and quick-access panels) are virtual here, as the view cannot name
// those classes.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class ZoPDFChangeReport;
class ZoPDFDocumentView;

class ZoPDFSideMenu : public QWidget
{
    Q_OBJECT

public:
    // Also the id a panel gives as the source of its change reports.
    enum Kind
    {
        Bookmarks = 0,
        BookmarkProperties = 1,
        Comments = 2,
        Links = 3,
        LinkProperties = 4,
        Measure = 5,
        Pages = 6,
        QuickAccess = 7
    };

    ZoPDFSideMenu(QWidget *p_parent, ZoPDFDocumentView *p_documentView, int p_kind);
    ~ZoPDFSideMenu() override;

    int kind() const { return panelKind; }
    ZoPDFDocumentView *documentView() const;

    // The title the side menu shows above the panel; empty here, which makes the menu show
    // the tab button's tool tip.
    virtual QString title() const;

    // The pages, comments and links panels apply a change of the document.
    virtual void onChangeReport(const ZoPDFChangeReport &p_report);
    // The bookmarks panel, after the view opened its tab: fills its tree when not yet filled
    // and starts a bookmark for the current view.
    virtual void createFromView();
    // The quick-access panel: reloads the pinned commands from the settings.
    virtual void loadQuickPinFunctionsFromSettings();

private:
    const int panelKind;
    QPointer<ZoPDFDocumentView> view;
};
