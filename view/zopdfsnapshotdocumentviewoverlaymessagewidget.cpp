// The snapshot panel's buttons.
#include "view/zopdfsnapshotdocumentviewoverlaymessagewidget.h"

#include "app/commands/zocommandids.h"
#include "view/zopdfdocumentview.h"
#include "widgets/misc/zouiscale.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

// Adds a row with two buttons to the message panel and gives each its own ending. One just closes
// the panel; the other runs the save command on the parent document view and leaves the panel open
// when that reports failure.
ZoPDFSnapshotDocumentViewOverlayMessageWidget::ZoPDFSnapshotDocumentViewOverlayMessageWidget(QWidget *p_parent)
    : ZoPDFDocumentViewOverlayMessageWidget(p_parent, tr("Snapshot"), tr("A snapshot was taken. How to proceed with it?"),
                                            Information, QString(), QSize(350, 120), 3, 10)
{
    auto *row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(uiScaled(5, this));
    // The expanding spacer comes first and takes the spare width, which pushes both buttons to the
    // end of the row.
    row->addItem(new QSpacerItem(1, 1, QSizePolicy::Expanding, QSizePolicy::Preferred));
    // With the panel as parent, Qt deletes the button together with it; the member is only a way
    // to reach it.
    toClipboard = new QPushButton(QIcon(QStringLiteral(":img/menu/save_actual_snapshot_to_clipboard.svg")),
                                  tr("Save to clipboard"), this);
    toClipboard->setIconSize(uiScaled(QSize(24, 24), this));
    toFile = new QPushButton(QIcon(QStringLiteral(":img/menu/save_actual_snapshot_to_file.svg")), tr("Save to file"),
                             this);
    toFile->setIconSize(uiScaled(QSize(24, 24), this));
    row->addWidget(toClipboard);
    row->addWidget(toFile);
    mainLayout()->addLayout(row);
    // The snapshot is on the clipboard already.
    connect(toClipboard, &QPushButton::clicked, this, &QWidget::close);
    connect(toFile, &QPushButton::clicked, this,
            &ZoPDFSnapshotDocumentViewOverlayMessageWidget::onSaveToFileButtonClicked);
}

ZoPDFSnapshotDocumentViewOverlayMessageWidget::~ZoPDFSnapshotDocumentViewOverlayMessageWidget() = default;

void ZoPDFSnapshotDocumentViewOverlayMessageWidget::onSaveToFileButtonClicked()
{
    // A failed or cancelled save keeps the panel, so the user can try again.
    if (auto *view = qobject_cast<ZoPDFDocumentView *>(parentWidget())) {
        // The command reports success as 0; any other result skips the close below.
        if (view->commandManager()->executeCommand(ZoCommandIds::SaveSnapshotToFile) != 0)
            return;
    }
    // Reached after a result of 0, and also when the parent is no document view, where no command
    // runs.
    close();
}
