// A ribbon of five tabs, the active one holding 60 tool buttons in five groups, on the
// offscreen platform with the program's style sheets. One iteration drags the window from
// 1,600 to 600 pixels wide and back in 10-pixel steps; each step is a resize followed by
// the layout run that delivers it to the ribbon, which re-arranges the page. Iteration
// time is per sweep; the counters give the mean, the 99th percentile and the slowest step,
// in wall-clock time and in the processor time of the GUI thread ("_cpu_"). The repaint of
// the window that follows each step is timed apart ("paint"): it is Qt drawing every widget
// of a window as wide as the step, whatever the ribbon did.
// There is no engine counterpart to compare with: the figure stands against the goal of
// 5 ms per step.
#include "app/zoapplication.h"
#include "widgets/ribbon/zoribboncategory.h"
#include "widgets/ribbon/zoribboncategorycontent.h"
#include "widgets/ribbon/zoribbonmenu.h"
#include "widgets/ribbon/zoribbontab.h"
#include "widgets/ribbon/zoribbontoolbutton.h"

#include <QApplication>
#include <QPixmap>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include <time.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int TabCount = 5;
constexpr int GroupCount = 5;
constexpr int ItemsPerGroup = 12;
constexpr int WideWidth = 1600;
constexpr int NarrowWidth = 600;
constexpr int Step = 10;

struct Fixture
{
    QWidget window;
    ZoRibbonMenu *ribbon = nullptr;

    Fixture()
    {
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        ribbon = new ZoRibbonMenu(&window);
        layout->addWidget(ribbon);
        ribbon->addMainButton(QStringLiteral("File"));
        QPixmap pixmap(48, 48);
        pixmap.fill(QColor(40, 120, 200));
        const QIcon icon(pixmap);
        for (int tab = 0; tab < TabCount; ++tab) {
            const QString tabName = QStringLiteral("tab%1").arg(tab);
            ribbon->addTab(tabName, QStringLiteral("Tab %1").arg(tab + 1));
            ZoRibbonTab *page = ribbon->tab(tabName);
            for (int group = 0; group < GroupCount; ++group) {
                const QString groupName = QStringLiteral("group%1").arg(group);
                page->addCategory(groupName, QStringLiteral("Group %1").arg(group + 1));
                ZoRibbonCategoryContent *content = page->category(groupName)->content();
                for (int item = 0; item < ItemsPerGroup; ++item) {
                    // Mixed masks as the program's buttons have them.
                    const int mask = item % 4 == 3 ? (ZoRibbonItem::Small | ZoRibbonItem::Medium) : 7;
                    auto *button = new ZoRibbonToolButton(content, mask);
                    button->setText(QStringLiteral("Command %1").arg(item + 1));
                    button->setIcon(icon);
                    content->addItem(button);
                }
            }
        }
        window.resize(WideWidth, 200);
        window.show();
        QApplication::processEvents();
        ribbon->activateTab(QStringLiteral("tab0"));
        QApplication::processEvents();
    }

    // What the event loop does for a resize: deliver it and run the pending layouts, in
    // which the ribbon adapts.
    void resizeTo(int p_width)
    {
        window.resize(p_width, 200);
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }

    // Then the repaint of the whole window (and whatever else was posted).
    void paint() { QApplication::sendPostedEvents(); }
};

double threadCpuMilliseconds()
{
    timespec now = {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

double percentile(std::vector<double> p_values, double p_fraction)
{
    if (p_values.empty())
        return 0;
    std::sort(p_values.begin(), p_values.end());
    return p_values[std::min(p_values.size() - 1, static_cast<size_t>(p_fraction * p_values.size()))];
}

void BM_RibbonWidthAdaptation(benchmark::State &p_state)
{
    Fixture fixture;
    // Wall-clock and this thread's processor time of every step: on a busy machine a step
    // can wait for a processor, which the processor time leaves out.
    std::vector<double> wall;
    std::vector<double> cpu;
    std::vector<double> paintWall;
    std::vector<double> paintCpu;
    const auto timed = [](const auto &p_work, std::vector<double> &p_wall, std::vector<double> &p_cpu) {
        const auto from = Clock::now();
        const double cpuFrom = threadCpuMilliseconds();
        p_work();
        p_cpu.push_back(threadCpuMilliseconds() - cpuFrom);
        p_wall.push_back(std::chrono::duration<double, std::milli>(Clock::now() - from).count());
    };
    const auto step = [&](int p_width) {
        timed([&] { fixture.resizeTo(p_width); }, wall, cpu);
        timed([&] { fixture.paint(); }, paintWall, paintCpu);
    };
    for (auto _ : p_state) {
        for (int width = WideWidth - Step; width >= NarrowWidth; width -= Step)
            step(width);
        for (int width = NarrowWidth + Step; width <= WideWidth; width += Step)
            step(width);
    }
    const auto mean = [](const std::vector<double> &p_values) {
        double total = 0;
        for (double value : p_values)
            total += value;
        return p_values.empty() ? 0 : total / p_values.size();
    };
    p_state.SetItemsProcessed(static_cast<int64_t>(wall.size()));
    p_state.counters["steps_per_sweep"] = 2.0 * (WideWidth - NarrowWidth) / Step;
    p_state.counters["mean_step_ms"] = mean(wall);
    p_state.counters["max_step_ms"] = percentile(wall, 1.0);
    p_state.counters["p99_step_ms"] = percentile(wall, 0.99);
    p_state.counters["mean_step_cpu_ms"] = mean(cpu);
    p_state.counters["max_step_cpu_ms"] = percentile(cpu, 1.0);
    p_state.counters["p99_step_cpu_ms"] = percentile(cpu, 0.99);
    p_state.counters["mean_paint_ms"] = mean(paintWall);
    p_state.counters["max_paint_ms"] = percentile(paintWall, 1.0);
    p_state.counters["max_paint_cpu_ms"] = percentile(paintCpu, 1.0);
    p_state.counters["page_width_at_end"] = fixture.ribbon->currentTab() ? fixture.ribbon->currentTab()->width() : -1;
}
BENCHMARK(BM_RibbonWidthAdaptation)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ZoApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
