// Print progress.
#include "print/zopdfprintprogresswidget.h"

#include "app/zoiconloader.h"
#include "print/zopdfprintjob.h"
#include "widgets/misc/zouiscale.h"
#include "widgets/window/zocustomtitlebarwindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyle>
#include <QVBoxLayout>

// Shows the status and page count of a running print job and lets the user cancel it. The job's
// started, progress and done signals all pass through showReport, which sets the text and the bar.
// The start also turns off closing of the surrounding window, and the end turns it on again and
// closes that window. Cancelling goes the other way: the button asks the job to stop, and the
// window waits for the done signal. The job may be null, in which case no reports arrive.
ZoPDFPrintProgressWidget::ZoPDFPrintProgressWidget(QWidget *p_parent, ZoPDFPrintJob *p_job)
    : QWidget(p_parent), job(p_job)
{
    setObjectName(QStringLiteral("ZoPDFPrintProgressWidget"));
    resize(uiScaled(418, this), uiScaled(116, this));
    setWindowTitle(tr("Printing document ..."));

    auto *verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    auto *horizontalLayout = new QHBoxLayout;
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    // The nested row gets the style's own margin on three sides and none below, where the progress
    // bar follows.
    const int margin = style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
    horizontalLayout->setContentsMargins(margin, margin, margin, 0);
    auto *headline = new QLabel(tr("Status:"), this);
    headline->setObjectName(QStringLiteral("statusLabelHeadline"));
    headline->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    statusLabel = new QLabel(tr("..."), this);
    statusLabel->setObjectName(QStringLiteral("statusLabel"));
    horizontalLayout->addWidget(headline);
    horizontalLayout->addWidget(statusLabel);
    verticalLayout->addLayout(horizontalLayout);
    progressBar = new QProgressBar(this);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    progressBar->setMinimumWidth(uiScaled(400, this));
    verticalLayout->addWidget(progressBar);
    verticalLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    auto *horizontalLayout2 = new QHBoxLayout;
    horizontalLayout2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout2->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    cancelButton = new QPushButton(tr("Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    cancelButton->setIcon(loadIcon(QStringLiteral(":img/misc/close.svg")));
    cancelButton->setIconSize(QSize(uiScaled(24, this), uiScaled(24, this)));
    horizontalLayout2->addWidget(cancelButton);
    verticalLayout->addLayout(horizontalLayout2);
    // Connects the cancel button to on_cancelButton_clicked by object name. It has to run after
    // the button is created and named, and renaming either one breaks the link without a compile
    // error.
    QMetaObject::connectSlotsByName(this);

    if (job) {
        connect(job, &ZoPDFPrintJob::sJobStarted, this, &ZoPDFPrintProgressWidget::onPrintJobStarted);
        connect(job, &ZoPDFPrintJob::sJobProgress, this, &ZoPDFPrintProgressWidget::onPrintJobProgress);
        connect(job, &ZoPDFPrintJob::sJobDone, this, &ZoPDFPrintProgressWidget::onPrintJobDone);
    }
    // A cancel may have been requested before this window was built, so the first text depends on
    // the job's state.
    if (job && job->isCancelRequested()) {
        statusLabel->setText(QStringLiteral("Canceling ... "));
    } else {
        statusLabel->setText(QStringLiteral("Initializing ... "));
        progressBar->setValue(0);
    }
}

ZoPDFPrintProgressWidget::~ZoPDFPrintProgressWidget() = default;

// Turns one report into text and bar position. A requested cancel takes precedence over the normal
// texts and leaves the bar where it was.
void ZoPDFPrintProgressWidget::showReport(int p_state, int p_countPagesDone, int p_countPagesTotal)
{
    state = p_state;
    // A run that reports done has handed its pages over: a cancel came too late and the
    // window says so rather than "Canceling".
    if (job && job->isCancelRequested() && p_state != ZoPDFPrintJobDone) {
        if (p_state == ZoPDFPrintJobCancelled)
            statusLabel->setText(QStringLiteral("Canceled"));
        else if (p_state == ZoPDFPrintJobError)
            statusLabel->setText(QStringLiteral("Error"));
        else
            statusLabel->setText(QStringLiteral("Canceling ... "));
        return;
    }
    // Returns before the range is set: a total of 0 would give the range 0 to 0, which Qt shows as
    // a busy bar.
    if (p_state == ZoPDFPrintJobInitialising) {
        statusLabel->setText(QStringLiteral("Initializing ... "));
        progressBar->setValue(0);
        return;
    }
    // The range must be set before the value, because QProgressBar ignores a value outside its
    // range. Page 120 of 200 would be lost against the default maximum of 100.
    progressBar->setRange(0, p_countPagesTotal);
    progressBar->setValue(p_countPagesDone);
    switch (p_state) {
    case ZoPDFPrintJobPrinting:
        // The page being printed is one past those done: 0 done of 5 shows "1 / 5". The limit
        // keeps 5 done of 5 from showing "6 / 5".
        statusLabel->setText(QStringLiteral("Printing page %1 / %2 ")
                                 .arg(qMin(p_countPagesDone + 1, p_countPagesTotal))
                                 .arg(p_countPagesTotal));
        break;
    case ZoPDFPrintJobDone:
        statusLabel->setText(QStringLiteral("Done"));
        break;
    case ZoPDFPrintJobCancelled:
        statusLabel->setText(QStringLiteral("Canceled"));
        break;
    // Takes the error state and any value not handled above.
    default:
        statusLabel->setText(QStringLiteral("Error"));
        break;
    }
}

// Reaches the top-level window holding this widget. If that is not a ZoCustomTitlebarWindow,
// nothing changes.
void ZoPDFPrintProgressWidget::setCloseEnabled(bool p_on)
{
    if (auto *frame = qobject_cast<ZoCustomTitlebarWindow *>(window()))
        frame->setCloseEnabled(p_on);
}

void ZoPDFPrintProgressWidget::onPrintJobStarted(int p_state, int p_countPagesDone, int p_countPagesTotal)
{
    showReport(p_state, p_countPagesDone, p_countPagesTotal);
    setCloseEnabled(false);
}

void ZoPDFPrintProgressWidget::onPrintJobProgress(int p_state, int p_countPagesDone, int p_countPagesTotal)
{
    showReport(p_state, p_countPagesDone, p_countPagesTotal);
}

// Runs for each outcome, whether done, cancelled or failed. Closing is enabled before close() is
// called, so that the window is not asked to close while that is still turned off.
void ZoPDFPrintProgressWidget::onPrintJobDone(int p_state, int p_countPagesDone, int p_countPagesTotal)
{
    showReport(p_state, p_countPagesDone, p_countPagesTotal);
    setCloseEnabled(true);
    window()->close();
}

void ZoPDFPrintProgressWidget::on_cancelButton_clicked()
{
    // This only asks the job to stop. The window stays open until the job reports its end, and the
    // disabled button prevents a second request.
    if (job)
        job->cancel();
    cancelButton->setEnabled(false);
    // Set here so that the user sees a reaction at once, without waiting for the job's next
    // report.
    statusLabel->setText(QStringLiteral("Canceling ... "));
}
