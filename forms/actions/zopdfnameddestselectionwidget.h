// The chooser of a named destination: lists the document's names, read on Qt's thread pool
// and added in batches while the user may already pick one.
#pragma once

#include "engine/fpdf_view.h"

#include <QFuture>
#include <QList>
#include <QString>
#include <QWidget>

#include <atomic>
#include <memory>

class QListWidgetItem;

namespace Ui {
class ZoPDFNamedDestSelectionWidget;
}

class ZoPDFNamedDestSelectionWidget : public QWidget
{
    Q_OBJECT

public:
    // Starts reading the names at once. The document must stay open until the chooser is
    // closed or deleted; both wait for the reading to end (which takes at most the read of
    // one name once they asked it to stop).
    ZoPDFNamedDestSelectionWidget(QWidget *p_parent, FPDF_DOCUMENT p_document);
    ~ZoPDFNamedDestSelectionWidget() override;

signals:
    void sSelectRequest(QString p_selectedNamedDest);

public slots:
    // For the enclosing window's closing signal: stops the reading and lets the window close.
    void onCustomTitlebarWindowWindowClosing(bool &p_preventClose);

private slots:
    void onStart_fillNamedDestsList(int p_countNamedDests);
    void onProgress_fillNamedDestsList(QList<QString> newNamedDestNames);
    void onEnd_fillNamedDestsList();

    void on_selectButton_clicked();
    void on_cancelButton_clicked();
    void on_namedDestsListWidget_currentItemChanged(QListWidgetItem *p_current, QListWidgetItem *p_previous);
    void on_namedDestsListWidget_itemDoubleClicked(QListWidgetItem *p_item);

protected:
    void closeEvent(QCloseEvent *p_event) override;

private:
    // Runs on a pool thread; every delivery is queued to the GUI thread and never waited for.
    void fillNamedDestsList();
    void stopFilling();
    bool isStopped() const { return stopFlag.load() != 0; }
    void closeChooser();

    std::unique_ptr<Ui::ZoPDFNamedDestSelectionWidget> ui;
    FPDF_DOCUMENT document;
    QFuture<void> future;
    // The only state both threads touch: set by the GUI thread, read by the worker before
    // each name (an int, because the engine reads it as one).
    std::atomic<int> stopFlag{0};
};
