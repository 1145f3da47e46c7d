// The new-document dialog.
#include "dialogs/zonewdocumentpagesdialog.h"

#include "pdf/zopdfrendersuspender.h"
#include "pdf/zopdfscriptpumpsuspender.h"
#include "widgets/window/zocustomtitlebarwindow.h"
#include "widgets/misc/zouiscale.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QEventLoop>
#include <QFormLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

// Asks for the title, the page size in points and the page count of a new document, and returns
// the answer from a blocking call. runNewDocumentPagesDialog() puts the form into a modal window
// and waits in a local event loop. OK marks the form as accepted and closes the window, while
// Cancel only closes it. The answer is read when the window signals that it is closing, while the
// form still exists.
ZoNewDocumentPagesDialog::ZoNewDocumentPagesDialog(QWidget *p_parent, int, const QSizeF &p_pageSize,
                                                   int p_pageCount, const QString &p_title)
    : QWidget(p_parent)
{
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    titleField = new QLineEdit(p_title, this);
    form->addRow(tr("Title:"), titleField);
    // Up to the largest page size the file format allows.
    widthField = new QDoubleSpinBox(this);
    widthField->setRange(0.0, 14400.0);
    widthField->setDecimals(2);
    widthField->setSuffix(QStringLiteral(" pt"));
    widthField->setValue(p_pageSize.width());
    form->addRow(tr("Page width:"), widthField);
    heightField = new QDoubleSpinBox(this);
    heightField->setRange(0.0, 14400.0);
    heightField->setDecimals(2);
    heightField->setSuffix(QStringLiteral(" pt"));
    heightField->setValue(p_pageSize.height());
    form->addRow(tr("Page height:"), heightField);
    countField = new QSpinBox(this);
    countField->setRange(0, 9999);
    countField->setValue(p_pageCount);
    form->addRow(tr("Pages:"), countField);
    layout->addLayout(form);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    okBtn = buttons->button(QDialogButtonBox::Ok);
    cancelBtn = buttons->button(QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this]() {
        // Has to be set before close(), because the closing handler reads it through result().
        accepted = true;
        window()->close();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, [this]() { window()->close(); });
    setMinimumWidth(uiScaled(320, this));
}

ZoNewDocumentPagesDialog::~ZoNewDocumentPagesDialog() = default;

ZoNewDocumentPagesResult ZoNewDocumentPagesDialog::result() const
{
    ZoNewDocumentPagesResult answer;
    // Anything but OK counts as cancelled, closing the window from its title bar included; the
    // other fields are filled in all the same.
    answer.cancelled = !accepted;
    answer.title = titleField->text();
    answer.pageSize = QSizeF(widthField->value(), heightField->value());
    answer.pageCount = countField->value();
    return answer;
}

ZoNewDocumentPagesResult runNewDocumentPagesDialog(QWidget *p_parent, int p_mode, const QSizeF &p_pageSize,
                                                   int p_pageCount, const QString &p_title)
{
    // Both suspenders last until the function returns, so they also cover the deletion of the
    // window.
    const ZoPDFRenderSuspender renderSuspender;
    const ZoPDFScriptPumpSuspender scriptSuspender;
    auto *window = new ZoCustomTitlebarWindow(p_parent);
    auto *dialog = new ZoNewDocumentPagesDialog(nullptr, p_mode, p_pageSize, p_pageCount, p_title);
    window->setContentWidget(dialog);
    window->setWindowTitle(ZoNewDocumentPagesDialog::tr("Create new document"));
    window->setMaximizeButtonVisible(false);
    window->setMinimizeButtonVisible(false);
    window->setFullScreenButtonVisible(false);
    window->setIconMenuButtonVisible(false);
    window->setResizable(false);
    window->setWindowModality(Qt::ApplicationModal);

    ZoNewDocumentPagesResult answer;
    QEventLoop loop;
    QObject::connect(window, &ZoResizeableTitlebarlessWindow::sClosing, &loop, [&](bool &p_preventClose) {
        // If the closing has been refused, the window stays open: the loop goes on and no answer
        // is taken.
        if (!p_preventClose) {
            answer = dialog->result();
            loop.quit();
        }
    });
    // Turns null if the window is deleted elsewhere before the loop returns, for instance with its
    // parent; the delete below then does nothing instead of freeing it twice.
    QPointer<ZoCustomTitlebarWindow> guard(window);
    window->show();
    centerOnScreen(window);
    loop.exec();
    delete guard.data();
    return answer;
}
