// The comment-formatting commands.
#include "view/commands/zocommentformattingcommands.h"

#include "app/commands/zocommanddatavalue.h"
#include "app/commands/zocommandids.h"
#include "view/zopdfcommentpopupmanagerinterface.h"
#include "view/zopdfdocumentview.h"
#include "view/zopdftoolformatting.h"
#include "view/zopdftoolmanager.h"

namespace {

namespace Id = ZoCommandIds;
namespace Data = ZoCommandDataValue;

} // namespace

// Changes the look of comments and of their popup text, one command per setting. Every concrete
// command hands runFormatting two steps: the first fills an Arguments object from the command's
// own data, the second applies such an object to the document view. The second step ends in one of
// two shared helpers, changeFormatting for strokes, fills, line ends, dashes and icons, or
// changePopupText for the popup text. Where one class serves several settings, the constructor
// fixes the choice together with the command id.
ZoCommentFormattingCommand::ZoCommentFormattingCommand(ZoCommandId p_id, ZoCommandContext *p_context)
    : ZoCommand(p_id, p_context)
{
}

ZoCommentFormattingCommand::~ZoCommentFormattingCommand() = default;

// Looks the view up from the context at each call instead of storing it. A context of another kind
// gives no view, so the result has to be checked before use.
ZoPDFDocumentView *ZoCommentFormattingCommand::documentView() const
{
    return contextAs<ZoPDFDocumentView>();
}

// The change is passed as a function because the view, not the command, picks the formatting
// object it runs on. No command state is used, so lambdas that don't capture this can call it.
void ZoCommentFormattingCommand::changeFormatting(ZoPDFDocumentView &p_view,
                                                  const std::function<void(ZoPDFToolFormatting &)> &p_change)
{
    p_view.changeCommentFormatting(p_change);
}

// Works on the popup manager directly and bypasses changeCommentFormatting, so the formatting of
// tools and comments isn't involved.
void ZoCommentFormattingCommand::changePopupText(
    ZoPDFDocumentView &p_view, const std::function<void(ZoPDFCommentPopupManagerInterface &)> &p_change)
{
    // A view without a popup manager skips the change, and the caller gets no sign of it.
    if (ZoPDFCommentPopupManagerInterface *popups = p_view.commentPopupManager())
        p_change(*popups);
    // Nothing else on this path asks for a repaint, so it is requested here, even if there was no
    // manager to change.
    p_view.requestRepaint(true, false);
}

ZoCommentStrokeColorCommand::ZoCommentStrokeColorCommand(ZoCommandContext *p_context)
    : ZoCommentFormattingCommand(Id::CommentStrokeColor, p_context)
{
}

ZoCommentStrokeColorCommand::~ZoCommentStrokeColorCommand() = default;

// Type and colour go into a single setStrokeColor call, so the formatting never holds the new type
// with the old colour between two calls.
int ZoCommentStrokeColorCommand::execute()
{
    return runFormatting<Arguments>(
        [this](Arguments &p_args) {
            Data::readInt(customData(), ZoCommandDataKeys::ColorPossibleTypes, &p_args.colorPossibleTypes);
            Data::readInt(customData(), ZoCommandDataKeys::ColorType, &p_args.colorType);
            Data::readColor(customData(), ZoCommandDataKeys::Color, &p_args.color);
        },
        [](ZoPDFDocumentView &p_view, const Arguments &p_args) {
            changeFormatting(p_view, [&](ZoPDFToolFormatting &p_formatting) {
                p_formatting.setStrokeColor(p_args.colorType, p_args.color, true);
            });
        });
}

ZoCommentFillColorCommand::ZoCommentFillColorCommand(ZoCommandContext *p_context)
    : ZoCommentFormattingCommand(Id::CommentFillColor, p_context)
{
}

ZoCommentFillColorCommand::~ZoCommentFillColorCommand() = default;

// Follows the same route as the stroke colour but ends in setFillColor, so a stroke colour has to
// be set by its own command.
int ZoCommentFillColorCommand::execute()
{
    return runFormatting<Arguments>(
        [this](Arguments &p_args) {
            Data::readInt(customData(), ZoCommandDataKeys::ColorPossibleTypes, &p_args.colorPossibleTypes);
            Data::readInt(customData(), ZoCommandDataKeys::ColorType, &p_args.colorType);
            Data::readColor(customData(), ZoCommandDataKeys::Color, &p_args.color);
        },
        [](ZoPDFDocumentView &p_view, const Arguments &p_args) {
            changeFormatting(p_view, [&](ZoPDFToolFormatting &p_formatting) {
                p_formatting.setFillColor(p_args.colorType, p_args.color, true);
            });
        });
}

ZoCommentOpacityCommand::ZoCommentOpacityCommand(ZoCommandContext *p_context)
    : ZoCommentFormattingCommand(Id::CommentOpacity, p_context)
{
}

ZoCommentOpacityCommand::~ZoCommentOpacityCommand() = default;

int ZoCommentOpacityCommand::execute()
{
    return runFormatting<Arguments>(
        [this](Arguments &p_args) { Data::readDouble(customData(), ZoCommandDataKeys::Opacity, &p_args.opacity); },
        [](ZoPDFDocumentView &p_view, const Arguments &p_args) {
            changeFormatting(p_view, [&](ZoPDFToolFormatting &p_formatting) {
                // One value drives both opacities: 0.5 sets stroke and fill to 0.5, and an earlier
                // difference between the two is lost.
                p_formatting.setStrokeOpacity(p_args.opacity);
                p_formatting.setFillOpacity(p_args.opacity);
            });
        });
}

ZoCommentStrokeWidthCommand::ZoCommentStrokeWidthCommand(ZoCommandContext *p_context)
    : ZoCommentFormattingCommand(Id::CommentStrokeWidth, p_context)
{
}

ZoCommentStrokeWidthCommand::~ZoCommentStrokeWidthCommand() = default;

int ZoCommentStrokeWidthCommand::execute()
{
    return runFormatting<Arguments>(
        [this](Arguments &p_args) {
            Data::readDouble(customData(), ZoCommandDataKeys::StrokeWidth, &p_args.strokeWidth);
        },
        [](ZoPDFDocumentView &p_view, const Arguments &p_args) {
            // Read when the change is applied, so the tool active at that moment decides, not the
            // one active when the command was created.
            const bool eraser = p_view.toolManager()->activeToolId() == ZoPDFTool::InkEraserTool;
            changeFormatting(p_view, [&](ZoPDFToolFormatting &p_formatting) {
                // The eraser has a width of its own. With the ink eraser active a value of 12 goes
                // to setEraserWidth and the stroke width isn't set; with another tool it is the
                // other way round.
                if (eraser)
                    p_formatting.setEraserWidth(p_args.strokeWidth);
                else
                    p_formatting.setStrokeWidth(p_args.strokeWidth);
            });
        });
}

// The flag picks the command id here and the setter in execute, so both must keep using the same
// flag or an id would change the wrong end of the line.
ZoCommentLineEndingStyleCommand::ZoCommentLineEndingStyleCommand(ZoCommandContext *p_context, bool p_lineStart)
    : ZoCommentFormattingCommand(p_lineStart ? Id::CommentLineStartStyle : Id::CommentLineEndStyle, p_context),
      lineStartValue(p_lineStart)
{
}

ZoCommentLineEndingStyleCommand::~ZoCommentLineEndingStyleCommand() = default;

// The applying step captures this to read lineStartValue: the end of the line comes from the
// instance, the style from the arguments.
int ZoCommentLineEndingStyleCommand::execute()
{
    return runFormatting<Arguments>(
        [this](Arguments &p_args) { Data::readInt(customData(), ZoCommandDataKeys::Style, &p_args.lineEndingStyle); },
        [this](ZoPDFDocumentView &p_view, const Arguments &p_args) {
            changeFormatting(p_view, [&](ZoPDFToolFormatting &p_formatting) {
                if (lineStartValue)
                    p_formatting.setLineStartStyle(p_args.lineEndingStyle);
                else
                    p_formatting.setLineEndStyle(p_args.lineEndingStyle);
            });
        });
}

ZoCommentStrokeDashPatternCommand::ZoCommentStrokeDashPatternCommand(ZoCommandContext *p_context)
    : ZoCommentFormattingCommand(Id::CommentDashPattern, p_context)
{
}

ZoCommentStrokeDashPatternCommand::~ZoCommentStrokeDashPatternCommand() = default;

// Turns text such as "3|1.5" into the list 3, 1.5. Blanks around the text and around each number
// are dropped, the decimal sign must be a point, and empty text gives an empty list.
QVector<float> ZoCommentStrokeDashPatternCommand::parsePattern(const QString &p_text)
{
    QVector<float> pattern;
    // Empty parts are skipped, so "3||2" reads like "3|2". A part made of blanks, as in "3| |2",
    // isn't empty at this point and fails the conversion below.
    for (const QString &part : p_text.trimmed().split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        bool ok = false;
        const float length = part.trimmed().toFloat(&ok);
        // One unreadable part discards the whole pattern: "3|x|2" gives an empty list. Leaving out
        // just that part would shift the later lengths and swap dashes with gaps.
        if (!ok)
            return {};
        pattern.append(length);
    }
    return pattern;
}

int ZoCommentStrokeDashPatternCommand::execute()
{
    return runFormatting<Arguments>(
        [this](Arguments &p_args) {
            QString text;
            Data::readString(customData(), ZoCommandDataKeys::Pattern, &text);
            // The assignment replaces whatever pattern the arguments started with, so empty or
            // unreadable text reaches setDashPattern as an empty list.
            p_args.pattern = parsePattern(text);
        },
        [](ZoPDFDocumentView &p_view, const Arguments &p_args) {
            changeFormatting(
                p_view, [&](ZoPDFToolFormatting &p_formatting) { p_formatting.setDashPattern(p_args.pattern); });
        });
}

ZoCommentIconCommand::ZoCommentIconCommand(ZoCommandContext *p_context)
    : ZoCommentFormattingCommand(Id::CommentIcon, p_context)
{
}

ZoCommentIconCommand::~ZoCommentIconCommand() = default;

int ZoCommentIconCommand::execute()
{
    return runFormatting<Arguments>(
        [this](Arguments &p_args) { Data::readInt(customData(), ZoCommandDataKeys::Icon, &p_args.icon); },
        [](ZoPDFDocumentView &p_view, const Arguments &p_args) {
            changeFormatting(p_view,
                             [&](ZoPDFToolFormatting &p_formatting) { p_formatting.setIcon(p_args.icon); });
        });
}

ZoCommentPopupTextFontCommand::ZoCommentPopupTextFontCommand(ZoCommandContext *p_context)
    : ZoCommentFormattingCommand(Id::CommentTextFont, p_context)
{
}

ZoCommentPopupTextFontCommand::~ZoCommentPopupTextFontCommand() = default;

// The family name goes to the popup manager as read, without a check here that such a font exists.
int ZoCommentPopupTextFontCommand::execute()
{
    return runFormatting<Arguments>(
        [this](Arguments &p_args) { Data::readString(customData(), ZoCommandDataKeys::Font, &p_args.fontFamily); },
        [](ZoPDFDocumentView &p_view, const Arguments &p_args) {
            changePopupText(p_view, [&](ZoPDFCommentPopupManagerInterface &p_popups) {
                p_popups.setTextFontFamily(p_args.fontFamily);
            });
        });
}

ZoCommentPopupTextSizeCommand::ZoCommentPopupTextSizeCommand(ZoCommandContext *p_context)
    : ZoCommentFormattingCommand(Id::CommentTextSize, p_context)
{
}

ZoCommentPopupTextSizeCommand::~ZoCommentPopupTextSizeCommand() = default;

// The size is read as a double, so a fractional size such as 10.5 reaches the popup manager
// unrounded.
int ZoCommentPopupTextSizeCommand::execute()
{
    return runFormatting<Arguments>(
        [this](Arguments &p_args) { Data::readDouble(customData(), ZoCommandDataKeys::Size, &p_args.fontSize); },
        [](ZoPDFDocumentView &p_view, const Arguments &p_args) {
            changePopupText(p_view, [&](ZoPDFCommentPopupManagerInterface &p_popups) {
                p_popups.setTextFontSize(p_args.fontSize);
            });
        });
}

// The variant selects the command id and is kept for execute, so each text style is a command with
// its own checked state.
ZoCommentPopupTextStyleCommand::ZoCommentPopupTextStyleCommand(ZoCommandContext *p_context, int p_variant)
    : ZoCommentFormattingCommand(Id::commentTextStyle(p_variant), p_context), variantValue(p_variant)
{
}

ZoCommentPopupTextStyleCommand::~ZoCommentPopupTextStyleCommand() = default;

int ZoCommentPopupTextStyleCommand::execute()
{
    // The checked state is the input here, not custom data: checked turns the style on, unchecked
    // turns it off. It must therefore be up to date before the command runs.
    return runFormatting<Arguments>([this](Arguments &p_args) { p_args.on = isChecked(); },
                                    [this](ZoPDFDocumentView &p_view, const Arguments &p_args) {
                                        changePopupText(p_view, [&](ZoPDFCommentPopupManagerInterface &p_popups) {
                                            p_popups.setTextFontStyle(variantValue, p_args.on);
                                        });
                                    });
}

ZoCommentPopupTextColorCommand::ZoCommentPopupTextColorCommand(ZoCommandContext *p_context)
    : ZoCommentFormattingCommand(Id::CommentTextColor, p_context)
{
}

ZoCommentPopupTextColorCommand::~ZoCommentPopupTextColorCommand() = default;

// Only a colour is read, without the colour type that stroke and fill need, because setTextColor
// takes nothing else.
int ZoCommentPopupTextColorCommand::execute()
{
    return runFormatting<Arguments>(
        [this](Arguments &p_args) { Data::readColor(customData(), ZoCommandDataKeys::Color, &p_args.color); },
        [](ZoPDFDocumentView &p_view, const Arguments &p_args) {
            changePopupText(p_view,
                            [&](ZoPDFCommentPopupManagerInterface &p_popups) { p_popups.setTextColor(p_args.color); });
        });
}
