// Where the single view asks whether an action of a document may run. The questions
// themselves belong to the form layer above the view, which installs its check here when
// the program starts. Without a check installed every action is refused: a document never
// acts without being asked about.
#pragma once

#include <QString>

class QWidget;
class ZoPDFDocumentView;

class ZoPDFActionSecurityGate
{
public:
    // The action kinds that are asked about, with the numbers of the security settings.
    enum Kind
    {
        GoTo = 1,
        RemoteGoTo = 2,
        Uri = 3,
        Launch = 4,
        Named = 5,
        ResetForm = 6
    };

    using CheckFunction = bool (*)(QWidget *p_parent, int p_kind, const QString &p_target,
                                   ZoPDFDocumentView *p_documentView);

    // Null uninstalls.
    static void setCheckFunction(CheckFunction p_function);
    static CheckFunction checkFunction();

    static bool check(QWidget *p_parent, int p_kind, const QString &p_target, ZoPDFDocumentView *p_documentView);
};
