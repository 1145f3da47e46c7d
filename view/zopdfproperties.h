// The one bookmark or link whose properties a properties panel edits. Made, filled and owned
// above the view layer (by the list side menus); the view only binds it to the panel of its
// kind, and the panel announces every applied edit through sEdited.
#pragma once

#include <QMetaType>
#include <QObject>

// What an edit changed; declared only. Every emitter passes null and receivers must not read
// it.
class ZoPDFPropertiesEditedInfos;
// So that receivers can connect to sEdited by member-function pointer and lambda.
Q_DECLARE_OPAQUE_POINTER(const ZoPDFPropertiesEditedInfos *)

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

    // The panel calls this after it applied the user's changes.
    void emitEdited(const ZoPDFPropertiesEditedInfos *p_infos = nullptr);

signals:
    void sEdited(const ZoPDFPropertiesEditedInfos *p_infos = nullptr);

private:
    const int propertiesKind;
};
