// What a document view needs of the manager of selectable comments and links: which single
// view it works in, clearing the selection, following changes made elsewhere, and telling
// when the selection changed. The interaction manager sits above the view layer and
// implements this; the base selects nothing.
#pragma once

#include <QObject>

class ZoPDFChangeReport;
class ZoPDFDocumentSingleView;

class ZoPDFInteractionManagerInterface : public QObject
{
    Q_OBJECT

public:
    explicit ZoPDFInteractionManagerInterface(QObject *p_parent = nullptr);
    ~ZoPDFInteractionManagerInterface() override;

    virtual void activateSingleView(ZoPDFDocumentSingleView *p_view);
    virtual void deactivateSingleView(ZoPDFDocumentSingleView *p_view);
    // Deselects every interactable and reports the change.
    virtual void clearSelection();
    virtual void onChangeReport(const ZoPDFChangeReport &p_report);

signals:
    void sSelectionChanged();
};
