// Loads the program's style sheets from the compiled-in resources and resolves the two
// additions Qt's own parser does not know: #include "path" lines and @name=value;
// variables used as @name@.
#pragma once

#include <QString>
#include <QStringList>

class ZoStyleSheetLoader
{
public:
    // The finished style sheet, or "" when the file cannot be opened. Included files are
    // loaded with variables unresolved: their definitions travel up and only the
    // outermost call substitutes, so a sheet can use what its includes define. An
    // include that would close a cycle is left out and reported on the debug output.
    QString loadStyleSheet(const QString &p_path, bool p_resolveIncludes = true, bool p_resolveVariables = true) const;

private:
    QString load(const QString &p_path, bool p_resolveIncludes, bool p_resolveVariables,
                 QStringList &p_includeChain) const;
};
