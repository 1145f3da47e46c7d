// The properties of one bookmark or link that a properties panel edits. Made and owned
// above the view layer; the view only passes them to the panel of their kind.
#pragma once

#include <QObject>

class ZoPDFProperties : public QObject
{
    Q_OBJECT

public:
    enum Kind
    {
        BookmarkKind = 1,
        LinkKind = 2
    };

    explicit ZoPDFProperties(int p_kind, QObject *p_parent = nullptr);
    ~ZoPDFProperties() override;

    int kind() const { return propertiesKind; }

private:
    const int propertiesKind;
};
