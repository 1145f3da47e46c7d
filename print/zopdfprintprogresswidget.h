// Shows how far a print job got and closes its window when the job is done.
#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class ZoPDFPrintJob;

class ZoPDFPrintProgressWidget : public QWidget
{
    Q_OBJECT

public:
    ZoPDFPrintProgressWidget(QWidget *p_parent, ZoPDFPrintJob *p_job);
    ~ZoPDFPrintProgressWidget() override;

private slots:
    void onJobProgress(int p_done, int p_total);
    void onJobFinished(bool p_ok);

private:
    QLabel *label = nullptr;
    QProgressBar *bar = nullptr;
};
