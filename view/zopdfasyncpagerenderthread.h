// The worker of one asynchronous view: renders its page renderer's jobs one by one and
// hands each result to the GUI thread, waiting until it was taken.
#pragma once

#include <QAtomicInt>
#include <QThread>

class ZoPDFAsyncPageRenderer;

class ZoPDFAsyncPageRenderThread : public QThread
{
    Q_OBJECT

public:
    enum State
    {
        StateWaiting,
        StateRendering,
        StateHandingOver,
        StateEnded
    };

    explicit ZoPDFAsyncPageRenderThread(ZoPDFAsyncPageRenderer *p_renderer);
    ~ZoPDFAsyncPageRenderThread() override;

    // What the worker does now; read from any thread.
    State state() const { return State(currentState.loadAcquire()); }

signals:
    void sJobFinished(qulonglong p_jobId, qulonglong p_jobGroupId);

protected:
    void run() override;

private:
    ZoPDFAsyncPageRenderer *renderer;
    QAtomicInt currentState{StateWaiting};
};
