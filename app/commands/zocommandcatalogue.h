// How each command looks wherever the user reaches it: text, icon, shortcut, what's-this
// help, quick-access label, the sizes its ribbon button may take, whether it is checkable.
// The ribbon, the application menu and the composite ribbon items build their actions from
// these entries and only decide where an action goes; the widgets layer reads the table too.
#pragma once

#include "app/commands/zocommandid.h"

#include <QKeySequence>
#include <QList>
#include <QString>
#include <QVector>

class ZoCommandCatalogue
{
public:
    // The sizes a ribbon button may take; the same bits as the ribbon items' sizes.
    enum Size
    {
        Small = 1,
        Medium = 2,
        Large = 4
    };

    struct Presentation
    {
        ZoCommandId id = 0;
        // The translation context of the texts: the class that shows them.
        const char *context = nullptr;
        const char *text = nullptr;
        const char *icon = nullptr;
        // A key sequence in the native text format, translated; or else the platform's
        // standard key; or neither.
        const char *shortcutText = nullptr;
        QKeySequence::StandardKey standardKey = QKeySequence::UnknownKey;
        const char *whatsThisText = nullptr;
        // The text the quick-access chooser shows instead of the text; null: none.
        const char *quickPinLabelText = nullptr;
        // The title of the rich tooltip; null: the text.
        const char *tooltipTitleText = nullptr;
        int sizes = Small | Medium | Large;
        bool checkable = false;
        int syncFlags = 0;

        QString translatedText() const;
        QString iconPath() const;
        QKeySequence keySequence() const;
        QString whatsThis() const;
        QString quickPinLabel() const;
        QString tooltipTitle() const;

        // Setters for writing the table.
        Presentation &shortcut(const char *p_text);
        Presentation &standardShortcut(QKeySequence::StandardKey p_key);
        Presentation &help(const char *p_text);
        Presentation &label(const char *p_text);
        Presentation &title(const char *p_text);
        Presentation &allowedSizes(int p_sizes);
        Presentation &isCheckable();
        Presentation &sync(int p_flags);
    };

    static const QVector<Presentation> &entries();
    // Null for an id without a presentation (a command that no action shows).
    static const Presentation *find(ZoCommandId p_id);

    // The commands pinned to the quick-access panel until the user changes the list, and
    // the same list as the setting stores it.
    static QList<ZoCommandId> quickAccessDefaults();
    static QString quickAccessDefaultsText();
};
