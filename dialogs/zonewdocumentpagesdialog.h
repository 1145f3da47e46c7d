// The dialog that asks for the title, page size and page count of a new document. Stand-in
// until the dialogs come: it has no page import yet.
#pragma once

#include <QSizeF>
#include <QString>
#include <QWidget>

class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

struct ZoNewDocumentPagesResult
{
    QString title;
    // Points.
    QSizeF pageSize;
    int pageCount = 0;
    // The import choices: a file whose pages are taken and the pages of it; empty for
    // empty pages.
    QString importFilePath;
    QString importPageRange;
    bool cancelled = true;
};

class ZoNewDocumentPagesDialog : public QWidget
{
    Q_OBJECT

public:
    // p_mode 0: a new document.
    ZoNewDocumentPagesDialog(QWidget *p_parent, int p_mode, const QSizeF &p_pageSize, int p_pageCount,
                             const QString &p_title);
    ~ZoNewDocumentPagesDialog() override;

    ZoNewDocumentPagesResult result() const;

    QLineEdit *titleEdit() const { return titleField; }
    QDoubleSpinBox *widthBox() const { return widthField; }
    QDoubleSpinBox *heightBox() const { return heightField; }
    QSpinBox *pageCountBox() const { return countField; }
    QPushButton *okButton() const { return okBtn; }
    QPushButton *cancelButton() const { return cancelBtn; }

private:
    QLineEdit *titleField = nullptr;
    QDoubleSpinBox *widthField = nullptr;
    QDoubleSpinBox *heightField = nullptr;
    QSpinBox *countField = nullptr;
    QPushButton *okBtn = nullptr;
    QPushButton *cancelBtn = nullptr;
    bool accepted = false;
};

// Runs the dialog modally, titled "Create new document", with rendering and form scripts
// suspended while it waits.
ZoNewDocumentPagesResult runNewDocumentPagesDialog(QWidget *p_parent, int p_mode, const QSizeF &p_pageSize,
                                                   int p_pageCount, const QString &p_title);
