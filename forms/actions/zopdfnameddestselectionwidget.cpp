// The named-destination chooser and its reading on the thread pool.
#include "forms/actions/zopdfnameddestselectionwidget.h"

#include "app/zoiconloader.h"
#include "pdf/zopdflinkhelper.h"
#include "widgets/window/zocustomtitlebarwindow.h"

#include "ui_zopdfnameddestselectionwidget.h"

#include <QCloseEvent>
#include <QListWidgetItem>
#include <QMetaObject>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// The list and the bar are updated once per batch rather than once per name.
constexpr int BatchSize = 2000;

} // namespace

ZoPDFNamedDestSelectionWidget::ZoPDFNamedDestSelectionWidget(QWidget *p_parent, FPDF_DOCUMENT p_document)
    : QWidget(p_parent), ui(std::make_unique<Ui::ZoPDFNamedDestSelectionWidget>()), document(p_document)
{
    ui->setupUi(this);
    ui->selectButton->setIcon(loadIcon(QStringLiteral(":/img/misc/checkbox_tick_24x24.png")));
    ui->cancelButton->setIcon(loadIcon(QStringLiteral(":/img/misc/close_24x24.png")));
    // A document may name hundreds of thousands of destinations: rows of one height spare the
    // list from measuring each of them.
    ui->namedDestsListWidget->setUniformItemSizes(true);
    ui->progressHintLabel->hide();
    ui->progressBar->hide();
    ui->selectButton->setEnabled(false);
    future = QtConcurrent::run(QThreadPool::globalInstance(), [this] { fillNamedDestsList(); });
}

ZoPDFNamedDestSelectionWidget::~ZoPDFNamedDestSelectionWidget()
{
    // Deleted without being closed: the worker still must not outlive the widget it posts to.
    stopFilling();
}

void ZoPDFNamedDestSelectionWidget::fillNamedDestsList()
{
    if (isStopped() || !document)
        return;
    const int count = ZoPDFLinkHelper::namedDestinationCount(document);
    QMetaObject::invokeMethod(
        this, [this, count] { onStart_fillNamedDestsList(count); }, Qt::QueuedConnection);
    ZoPDFLinkHelper::readNamedDestinationNames(document, BatchSize, &stopFlag, [this](QStringList &&p_batch) {
        QMetaObject::invokeMethod(
            this, [this, batch = std::move(p_batch)] { onProgress_fillNamedDestsList(batch); }, Qt::QueuedConnection);
    });
    if (isStopped())
        return;
    QMetaObject::invokeMethod(
        this, [this] { onEnd_fillNamedDestsList(); }, Qt::QueuedConnection);
}

void ZoPDFNamedDestSelectionWidget::stopFilling()
{
    stopFlag.store(1);
    // The worker takes the engine lock per batch and never waits for this thread, so the
    // wait ends once its current read has returned.
    future.waitForFinished();
}

void ZoPDFNamedDestSelectionWidget::onStart_fillNamedDestsList(int p_countNamedDests)
{
    if (isStopped())
        return;
    ui->namedDestsListWidget->clear();
    ui->progressHintLabel->show();
    ui->progressBar->show();
    ui->progressBar->setRange(0, p_countNamedDests);
    ui->progressBar->setValue(0);
}

void ZoPDFNamedDestSelectionWidget::onProgress_fillNamedDestsList(QList<QString> newNamedDestNames)
{
    if (isStopped())
        return;
    ui->namedDestsListWidget->addItems(newNamedDestNames);
    ui->namedDestsListWidget->viewport()->update();
    ui->progressBar->setValue(ui->namedDestsListWidget->count());
}

void ZoPDFNamedDestSelectionWidget::onEnd_fillNamedDestsList()
{
    if (isStopped())
        return;
    ui->progressHintLabel->hide();
    ui->progressBar->hide();
}

void ZoPDFNamedDestSelectionWidget::on_selectButton_clicked()
{
    if (QListWidgetItem *item = ui->namedDestsListWidget->currentItem()) {
        emit sSelectRequest(item->text());
        closeChooser();
    }
}

void ZoPDFNamedDestSelectionWidget::on_cancelButton_clicked()
{
    closeChooser();
}

void ZoPDFNamedDestSelectionWidget::on_namedDestsListWidget_currentItemChanged(QListWidgetItem *p_current,
                                                                               QListWidgetItem *)
{
    ui->selectButton->setEnabled(p_current != nullptr);
}

void ZoPDFNamedDestSelectionWidget::on_namedDestsListWidget_itemDoubleClicked(QListWidgetItem *p_item)
{
    QListWidgetItem *current = ui->namedDestsListWidget->currentItem();
    if (!p_item || !ui->selectButton->isEnabled() || !current)
        return;
    emit sSelectRequest(current->text());
    closeChooser();
}

void ZoPDFNamedDestSelectionWidget::onCustomTitlebarWindowWindowClosing(bool &p_preventClose)
{
    stopFilling();
    p_preventClose = false;
}

void ZoPDFNamedDestSelectionWidget::closeEvent(QCloseEvent *p_event)
{
    QWidget::closeEvent(p_event);
    stopFilling();
}

void ZoPDFNamedDestSelectionWidget::closeChooser()
{
    if (auto *window = qobject_cast<ZoCustomTitlebarWindow *>(parentWidget()))
        window->close();
    else
        close();
}
