// The base of every widget that shows one document in a tab: it owns the document and
// the command manager of the document's commands, and knows whether it is the active
// view.
#pragma once

#include "app/commands/zocommandmanager.h"

#include <QString>
#include <QWidget>

class ZoDocument;

class ZoDocumentView : public QWidget
{
    Q_OBJECT

public:
    // Takes ownership of p_document. The view's manager hangs below p_parentManager but
    // starts disabled, like the view itself, so that a new view's commands do not
    // compete with the active view's until it is activated.
    ZoDocumentView(QWidget *p_parent, ZoDocument *p_document, ZoCommandManager *p_parentManager);
    ~ZoDocumentView() override;

    ZoDocument *document() const { return doc; }
    ZoCommandManager *commandManager() { return &manager; }

    // Switches the view's manager with it. Actions are not refreshed here: the caller
    // switches the previous view off first and refreshes once afterwards.
    void setActive(bool p_active);
    bool isActive() const { return active; }

    virtual void onActivated();
    virtual void onDeactivated();
    // Called once the view sits in its tab: work that needs a placed view starts here.
    virtual void onShownInMainWidget();
    // Called before the save question, so pending edits still reach the modified flag.
    virtual void onAboutToClose();
    virtual QString caption(bool p_fullPath, bool p_markModified, bool p_markReadOnly) const = 0;
    virtual void setFullScreenMode(bool p_on);

private:
    ZoDocument *doc;
    ZoCommandManager manager;
    bool active = false;
};
