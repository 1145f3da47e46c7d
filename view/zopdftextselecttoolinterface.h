// What the view commands use of the text selection tools, which are made above the view
// layer: a tool that selects text implements this beside ZoPDFTool, and the commands find
// it on the active tool by a checked cast.
#pragma once

class ZoPDFTextSelectToolInterface
{
public:
    // Kinds of applyToSelection.
    enum ApplyKind
    {
        ApplyHighlight = 1,
        ApplyUnderline = 2,
        ApplySquiggly = 3,
        ApplyStrikeOut = 4,
        ApplyLink = 5,
        ApplyBlacken = 6
    };

    virtual ~ZoPDFTextSelectToolInterface();

    virtual void selectAll() = 0;
    virtual void clearSelection() = 0;
    // 0 for the plain selection tool; the markup tools select with their own kind.
    virtual int selectType() const = 0;
    virtual void applyToSelection(int p_kind) = 0;
};
