// The question asked before an action of a document runs. For now it decides from the
// decisions already made (remembered by the document view, then the kind's setting) and
// otherwise asks with a plain allow-or-cancel box; the question window with its
// remembering choices replaces that box.
#pragma once

#include <QString>
#include <QWidget>

class ZoPDFDocumentView;

class ZoPDFActionSecurityCheckWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ZoPDFActionSecurityCheckWidget(QWidget *p_parent = nullptr);
    ~ZoPDFActionSecurityCheckWidget() override;

    // Whether an action of p_kind (1 go-to, 2 remote go-to, 3 URI, 4 launch, 5 named task,
    // 6 form reset) may run; p_target is what it reaches (shown in the question).
    static bool checkAction(QWidget *p_parent, int p_kind, const QString &p_target, ZoPDFDocumentView *p_documentView);

    // The setting that stores the decision of a kind; empty outside 1 to 6.
    static QString settingsKey(int p_kind);
    // What the question says about a kind of action and its target.
    static QString actionText(int p_kind, const QString &p_target);
};
