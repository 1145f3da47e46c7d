// Shows how far a print run got and lets the user cancel it; closes its window when the
// run has ended. The window cannot be closed from its title bar while pages are printed.
#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;
class ZoPDFPrintJob;

class ZoPDFPrintProgressWidget : public QWidget
{
    Q_OBJECT

public:
    ZoPDFPrintProgressWidget(QWidget *p_parent, ZoPDFPrintJob *p_job);
    ~ZoPDFPrintProgressWidget() override;

    // The last state the run reported; 0 until it reports.
    int lastState() const { return state; }

public slots:
    void onPrintJobStarted(int p_state, int p_countPagesDone, int p_countPagesTotal);
    void onPrintJobProgress(int p_state, int p_countPagesDone, int p_countPagesTotal);
    void onPrintJobDone(int p_state, int p_countPagesDone, int p_countPagesTotal);
    void on_cancelButton_clicked();

private:
    void showReport(int p_state, int p_countPagesDone, int p_countPagesTotal);
    void setCloseEnabled(bool p_on);

    QPointer<ZoPDFPrintJob> job;
    QLabel *statusLabel = nullptr;
    QProgressBar *progressBar = nullptr;
    QPushButton *cancelButton = nullptr;
    int state = 0;
};
