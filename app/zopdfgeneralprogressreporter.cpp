// The delayed progress window of long operations on the GUI thread.
#include "app/zopdfgeneralprogressreporter.h"

#include "app/zoprogresswindowfactoryinterface.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

namespace {

// The bar's resolution: updates that would not move it by one step are skipped.
constexpr int barSteps = 100'000;

ZoProgressWindowFactoryInterface *factory = nullptr;

} // namespace

ZoPDFGeneralProgressReporter::ZoPDFGeneralProgressReporter(QWidget *p_parent, const QString &p_text, int p_maximum,
                                                           double p_delayMs, int p_alignment, bool p_ownWindow,
                                                           const QString &p_windowTitle)
    : ZoProgressReportInterface(p_maximum), parent(p_parent), delay(p_delayMs),
      alignment(Qt::Alignment(p_alignment)), ownWindow(p_ownWindow), text(p_text)
{
    buildWindow(p_windowTitle);
}

ZoPDFGeneralProgressReporter::~ZoPDFGeneralProgressReporter()
{
    if (window) {
        window->hide();
        delete window.data();
    }
}

void ZoPDFGeneralProgressReporter::setWindowFactory(ZoProgressWindowFactoryInterface *p_factory)
{
    factory = p_factory;
}

ZoProgressWindowFactoryInterface *ZoPDFGeneralProgressReporter::windowFactory()
{
    return factory;
}

void ZoPDFGeneralProgressReporter::buildWindow(const QString &p_windowTitle)
{
    timer.start();
    QWidget *topLevel = parent ? parent->window() : nullptr;
    if (ownWindow && factory) {
        content = new QWidget;
        window = factory->createProgressWindow(topLevel, content, p_windowTitle);
    }
    if (!window) {
        content = new QWidget(topLevel, Qt::Window | Qt::FramelessWindowHint);
        if (ownWindow)
            content->setWindowTitle(p_windowTitle);
        window = content;
    }
    window->setWindowModality(Qt::ApplicationModal);

    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(10);
    label = new QLabel(text, content);
    layout->addWidget(label);
    bar = new QProgressBar(content);
    bar->setRange(0, barSteps);
    layout->addWidget(bar);

    // Settle the layouts first: they give the window the minimum size its contents need,
    // and the window is placed by the size it really gets.
    layout->activate();
    if (window->layout())
        window->layout()->activate();
    window->resize(windowWidth, windowHeight);
    placeWindow();
    updateVisibility();
}

void ZoPDFGeneralProgressReporter::placeWindow()
{
    // Without a parent the window is placed against the screen as if it were the parent.
    QRect area;
    if (parent) {
        area = QRect(parent->mapToGlobal(QPoint(0, 0)), parent->size());
    } else if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        area = screen->availableGeometry();
    }
    // The layout can make the window larger than asked for (a title bar above the label
    // and the bar needs more than 65 pixels), so its real size is what is aligned.
    const QSize size = window->size();
    int x = 0, y = 0;
    if (alignment & Qt::AlignRight)
        x = area.width() - size.width();
    else if (alignment & Qt::AlignHCenter)
        x = area.width() / 2 - size.width() / 2;
    if (alignment & Qt::AlignBottom)
        y = area.height() - size.height();
    else if (alignment & Qt::AlignVCenter)
        y = area.height() / 2 - size.height() / 2;
    window->move(area.topLeft() + QPoint(x, y));
}

void ZoPDFGeneralProgressReporter::progressChanged()
{
    ZoProgressReportInterface::progressChanged();
    if (!isReportThrottled())
        updateDisplay();
}

void ZoPDFGeneralProgressReporter::report()
{
    updateDisplay();
}

void ZoPDFGeneralProgressReporter::updateDisplay()
{
    if (!window)
        return;
    if (maximum() <= 0) {
        // A bar of range 0..0 is Qt's busy indicator; the label counts the steps instead.
        if (bar->maximum() != 0) {
            bar->setMaximum(0);
            repaintWindow();
            updateVisibility();
            // Processing events may have taken the parent and with it the window away.
            if (!window)
                return;
        }
        label->setText(text + QStringLiteral(" (%1)").arg(value() + 1));
        repaintWindow();
        updateVisibility();
        return;
    }
    const double position = std::clamp(double(value()) / maximum(), 0.0, 1.0);
    const int barValue = int(position * barSteps);
    if (barValue == bar->value())
        return;
    if (bar->maximum() != barSteps)
        bar->setMaximum(barSteps);
    bar->setValue(barValue);
    repaintWindow();
    updateVisibility();
}

void ZoPDFGeneralProgressReporter::repaintWindow()
{
    if (window)
        window->repaint();
}

void ZoPDFGeneralProgressReporter::updateVisibility()
{
    if (!window || !timer.isValid())
        return;
    const double elapsed = double(timer.elapsed());
    if (!window->isVisible() && elapsed >= delay) {
        window->show();
        window->raise();
        window->repaint();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    } else if (window->isVisible() && elapsed < delay) {
        window->hide();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}
