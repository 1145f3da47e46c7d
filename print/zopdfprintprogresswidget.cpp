// Print progress.
#include "print/zopdfprintprogresswidget.h"

#include "print/zopdfprintjob.h"
#include "widgets/misc/zouiscale.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

ZoPDFPrintProgressWidget::ZoPDFPrintProgressWidget(QWidget *p_parent, ZoPDFPrintJob *p_job) : QWidget(p_parent)
{
    auto *layout = new QVBoxLayout(this);
    label = new QLabel(tr("Printing ..."), this);
    bar = new QProgressBar(this);
    bar->setRange(0, 0);
    layout->addWidget(label);
    layout->addWidget(bar);
    setMinimumWidth(uiScaled(250, this));
    if (p_job) {
        connect(p_job, &ZoPDFPrintJob::sProgress, this, &ZoPDFPrintProgressWidget::onJobProgress);
        connect(p_job, &ZoPDFPrintJob::sFinished, this, &ZoPDFPrintProgressWidget::onJobFinished);
    }
}

ZoPDFPrintProgressWidget::~ZoPDFPrintProgressWidget() = default;

void ZoPDFPrintProgressWidget::onJobProgress(int p_done, int p_total)
{
    bar->setRange(0, qMax(1, p_total));
    bar->setValue(p_done);
}

void ZoPDFPrintProgressWidget::onJobFinished(bool)
{
    window()->close();
}
