// The page walk and progress bar the document's two searches share.
#include "pdf/zopdfsearchpagewalk.h"

#include "app/zopdfgeneralprogressreporter.h"

#include <QTime>
#include <QWidget>

namespace {

// Short searches finish before a bar would show; long ones report a few times a second.
constexpr double ProgressDelayMs = 500.0;
constexpr int ProgressIntervalMs = 40;

} // namespace

std::unique_ptr<ZoPDFGeneralProgressReporter> ZoPDFSearchPageWalk::progress(bool p_show, QWidget *p_parent,
                                                                             const QString &p_title, int p_pageCount)
{
    std::unique_ptr<ZoPDFGeneralProgressReporter> reporter;
    if (p_show && p_parent) {
        reporter.reset(new ZoPDFGeneralProgressReporter(p_parent, p_title, p_pageCount, ProgressDelayMs,
                                                        Qt::AlignLeft | Qt::AlignTop, false, QString()));
        reporter->setReportThrottle(true, QTime(0, 0, 0, ProgressIntervalMs));
    }
    return reporter;
}

bool ZoPDFSearchPageWalk::step(int &p_page, int &p_wrap, int p_pageCount, int p_startPage, bool p_forward)
{
    int next = p_page + (p_forward ? 1 : -1);
    if (next >= p_pageCount) {
        next = 0;
        ++p_wrap;
    } else if (next < 0) {
        next = p_pageCount - 1;
        --p_wrap;
    }
    const bool done = p_forward ? ((p_wrap > 0 && next > p_startPage) || p_wrap > 1)
                                : ((p_wrap < 0 && next < p_startPage) || p_wrap < -1);
    if (done)
        return false;
    p_page = next;
    return true;
}
