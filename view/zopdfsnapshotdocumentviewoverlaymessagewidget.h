// The panel the snapshot tool lays over the document view after a snapshot went to the
// clipboard: leave it there, or save it to an image file as well.
#pragma once

#include "view/zopdfdocumentviewoverlaymessagewidget.h"

class ZoPDFSnapshotDocumentViewOverlayMessageWidget : public ZoPDFDocumentViewOverlayMessageWidget
{
    Q_OBJECT

public:
    explicit ZoPDFSnapshotDocumentViewOverlayMessageWidget(QWidget *p_parent);
    ~ZoPDFSnapshotDocumentViewOverlayMessageWidget() override;

    QPushButton *saveToClipboardButton() const { return toClipboard; }
    QPushButton *saveToFileButton() const { return toFile; }

public slots:
    void onSaveToFileButtonClicked();

private:
    QPushButton *toClipboard = nullptr;
    QPushButton *toFile = nullptr;
};
