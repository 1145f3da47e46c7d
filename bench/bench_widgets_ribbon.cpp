// A ribbon of five tabs, the active one holding 60 tool buttons in five groups, on the
// offscreen platform with the program's style sheets. One iteration drags the window from
// 1,600 to 600 pixels wide and back in 10-pixel steps; each step is a resize followed by
// the layout run that delivers it to the ribbon, which re-arranges the page. Iteration
// time is per sweep; "mean_step_ms" is the mean of one step and "max_step_ms" the slowest
// step seen.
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

    void resizeTo(int p_width)
    {
        window.resize(p_width, 200);
        // What the event loop does for a resize: deliver it and run the pending layouts.
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QApplication::sendPostedEvents();
    }
};

void BM_RibbonWidthAdaptation(benchmark::State &p_state)
{
    Fixture fixture;
    double slowest = 0;
    double total = 0;
    int64_t steps = 0;
    for (auto _ : p_state) {
        for (int width = WideWidth - Step; width >= NarrowWidth; width -= Step) {
            const auto from = Clock::now();
            fixture.resizeTo(width);
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - from).count();
            slowest = std::max(slowest, ms);
            total += ms;
            ++steps;
        }
        for (int width = NarrowWidth + Step; width <= WideWidth; width += Step) {
            const auto from = Clock::now();
            fixture.resizeTo(width);
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - from).count();
            slowest = std::max(slowest, ms);
            total += ms;
            ++steps;
        }
    }
    p_state.SetItemsProcessed(steps);
    p_state.counters["steps_per_sweep"] = 2.0 * (WideWidth - NarrowWidth) / Step;
    p_state.counters["mean_step_ms"] = steps ? total / steps : 0;
    p_state.counters["max_step_ms"] = slowest;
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
