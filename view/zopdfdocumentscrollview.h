// One pane of a document view: the interactive single view framed by its scroll bars, the
// handles that start a split, and the rulers.
#pragma once

#include "view/zopdfviewchangecauses.h"

#include <QPointer>
#include <QWidget>

class ZoCommandManager;
class ZoPDFDocumentRulerView;
class ZoPDFDocumentSingleView;
class ZoPDFDocumentView;
class ZoScrollBar;

class ZoPDFDocumentScrollView : public QWidget
{
    Q_OBJECT

public:
    // Width of an enabled split handle along its scroll bar, and the bars' thickness.
    static constexpr int SplitHandleLength = 10;
    static constexpr int BarThickness = 17;

    ZoPDFDocumentScrollView(QWidget *p_parent, ZoPDFDocumentView *p_documentView, ZoCommandManager *p_parentManager);
    ~ZoPDFDocumentScrollView() override;

    ZoPDFDocumentSingleView *singleView() const { return view; }
    ZoScrollBar *horizontalScrollBar() const { return horizontalBar; }
    ZoScrollBar *verticalScrollBar() const { return verticalBar; }
    QWidget *horizontalSplitHandle() const { return horizontalHandle; }
    QWidget *verticalSplitHandle() const { return verticalHandle; }
    ZoPDFDocumentRulerView *cornerRuler() const { return corner; }
    ZoPDFDocumentRulerView *horizontalRuler() const { return horizontalRulerView; }
    ZoPDFDocumentRulerView *verticalRuler() const { return verticalRulerView; }

    bool areRulersVisible() const { return rulersVisible; }
    void setRulersVisible(bool p_visible);
    bool areSplitHandlesEnabled() const { return splitHandlesEnabled; }
    void setSplitHandlesEnabled(bool p_enabled);

    // Ranges, steps, values and visibility of the bars from the single view's layout.
    void updateScrollBars();

    bool eventFilter(QObject *p_object, QEvent *p_event) override;

public slots:
    void onVerticalScrollBarSliderActionTriggered(int p_action);
    void onHorizontalScrollBarSliderActionTriggered(int p_action);
    void onHorizontalScrollBarMousePosRelToSliderChanged();
    void onVerticalScrollBarMousePosRelToSliderChanged();
    void onSingleView_ViewChanged(ZoPDFViewChangeCauses p_causes);

private:
    void sliderAction(ZoScrollBar *p_bar, bool p_horizontal, int p_action);

    QPointer<ZoPDFDocumentView> documentView;
    ZoPDFDocumentSingleView *view = nullptr;
    ZoScrollBar *horizontalBar = nullptr;
    QWidget *horizontalHandle = nullptr;
    ZoScrollBar *verticalBar = nullptr;
    QWidget *verticalHandle = nullptr;
    bool splitHandlesEnabled = true;
    ZoPDFDocumentRulerView *corner = nullptr;
    ZoPDFDocumentRulerView *horizontalRulerView = nullptr;
    ZoPDFDocumentRulerView *verticalRulerView = nullptr;
    bool rulersVisible = false;
};
