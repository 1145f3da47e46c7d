// The comment-formatting commands of a document view: the formatting comment tools use
// for new comments (or the selected comment takes), and the character format of the
// comment text being edited. One family of one shape: check the record, fill it from the
// custom data when none was given, find the document view, apply, answer.
#pragma once

#include "app/commands/zocommand.h"

#include <QColor>
#include <QString>
#include <QVector>

#include <functional>

class ZoPDFCommentPopupManagerInterface;
class ZoPDFDocumentView;
class ZoPDFToolFormatting;

// The steps every command of the family shares.
class ZoCommentFormattingCommand : public ZoCommand
{
    Q_OBJECT

public:
    ZoCommentFormattingCommand(ZoCommandId p_id, ZoCommandContext *p_context);
    ~ZoCommentFormattingCommand() override;

protected:
    // Runs the family's frame around p_apply: the record given, or one of the defaults that
    // p_fromData fills from the command's own state when none was given.
    template <class Args>
    int runFormatting(const std::function<void(Args &)> &p_fromData,
                      const std::function<void(ZoPDFDocumentView &, const Args &)> &p_apply)
    {
        Args fromData;
        Args *args = argumentsOr(&fromData);
        if (!args)
            return ResultWrongArguments;
        ZoPDFDocumentView *view = documentView();
        if (!view)
            return ResultWrongContext;
        if (!arguments())
            p_fromData(*args);
        p_apply(*view, *args);
        return ResultDone;
    }

    // The context as the document view the family acts on; null for any other context.
    ZoPDFDocumentView *documentView() const;
    // The change goes to the comment formatting, which is then published back into the
    // formatting commands; with the hand tool the selected comment repaints.
    static void changeFormatting(ZoPDFDocumentView &p_view,
                                 const std::function<void(ZoPDFToolFormatting &)> &p_change);
    // The change goes to the comment text being edited (nothing while none is), and the
    // view repaints whatever the tool.
    static void changePopupText(ZoPDFDocumentView &p_view,
                                const std::function<void(ZoPDFCommentPopupManagerInterface &)> &p_change);
};

class ZoCommentStrokeColorCommand : public ZoCommentFormattingCommand
{
    Q_OBJECT

public:
    class Arguments : public ZoCommandArguments
    {
    public:
        int colorPossibleTypes = 4;
        int colorType = 4;
        QColor color = Qt::black;
    };

    explicit ZoCommentStrokeColorCommand(ZoCommandContext *p_context);
    ~ZoCommentStrokeColorCommand() override;

protected:
    int execute() override;
};

class ZoCommentFillColorCommand : public ZoCommentFormattingCommand
{
    Q_OBJECT

public:
    class Arguments : public ZoCommandArguments
    {
    public:
        int colorPossibleTypes = 4;
        int colorType = 4;
        QColor color = Qt::white;
    };

    explicit ZoCommentFillColorCommand(ZoCommandContext *p_context);
    ~ZoCommentFillColorCommand() override;

protected:
    int execute() override;
};

// Stroke and fill opacity alike.
class ZoCommentOpacityCommand : public ZoCommentFormattingCommand
{
    Q_OBJECT

public:
    class Arguments : public ZoCommandArguments
    {
    public:
        double opacity = 1.0;
    };

    explicit ZoCommentOpacityCommand(ZoCommandContext *p_context);
    ~ZoCommentOpacityCommand() override;

protected:
    int execute() override;
};

// The stroke width, or the eraser width while the ink eraser is active.
class ZoCommentStrokeWidthCommand : public ZoCommentFormattingCommand
{
    Q_OBJECT

public:
    class Arguments : public ZoCommandArguments
    {
    public:
        double strokeWidth = 2.0;
    };

    explicit ZoCommentStrokeWidthCommand(ZoCommandContext *p_context);
    ~ZoCommentStrokeWidthCommand() override;

protected:
    int execute() override;
};

// The line ending at the start or at the end of a line.
class ZoCommentLineEndingStyleCommand : public ZoCommentFormattingCommand
{
    Q_OBJECT

public:
    class Arguments : public ZoCommandArguments
    {
    public:
        int lineEndingStyle = 0;
    };

    ZoCommentLineEndingStyleCommand(ZoCommandContext *p_context, bool p_lineStart);
    ~ZoCommentLineEndingStyleCommand() override;

    bool lineStart() const { return lineStartValue; }

protected:
    int execute() override;

private:
    const bool lineStartValue;
};

class ZoCommentStrokeDashPatternCommand : public ZoCommentFormattingCommand
{
    Q_OBJECT

public:
    class Arguments : public ZoCommandArguments
    {
    public:
        QVector<float> pattern;
    };

    explicit ZoCommentStrokeDashPatternCommand(ZoCommandContext *p_context);
    ~ZoCommentStrokeDashPatternCommand() override;

    // The dash-pattern text: trimmed, split at '|', empty parts dropped, each part a number
    // with a point; any part that is no number gives the empty (solid) pattern.
    static QVector<float> parsePattern(const QString &p_text);

protected:
    int execute() override;
};

// The icon of the text-note tool or of the selected note.
class ZoCommentIconCommand : public ZoCommentFormattingCommand
{
    Q_OBJECT

public:
    class Arguments : public ZoCommandArguments
    {
    public:
        int icon = 9;
    };

    explicit ZoCommentIconCommand(ZoCommandContext *p_context);
    ~ZoCommentIconCommand() override;

protected:
    int execute() override;
};

class ZoCommentPopupTextFontCommand : public ZoCommentFormattingCommand
{
    Q_OBJECT

public:
    class Arguments : public ZoCommandArguments
    {
    public:
        QString fontFamily = QStringLiteral("Arial");
    };

    explicit ZoCommentPopupTextFontCommand(ZoCommandContext *p_context);
    ~ZoCommentPopupTextFontCommand() override;

protected:
    int execute() override;
};

class ZoCommentPopupTextSizeCommand : public ZoCommentFormattingCommand
{
    Q_OBJECT

public:
    class Arguments : public ZoCommandArguments
    {
    public:
        double fontSize = 10.0;
    };

    explicit ZoCommentPopupTextSizeCommand(ZoCommandContext *p_context);
    ~ZoCommentPopupTextSizeCommand() override;

protected:
    int execute() override;
};

// Bold, italic, underline or strike-out (the variant), switched by the record or else by
// the command's checked flag.
class ZoCommentPopupTextStyleCommand : public ZoCommentFormattingCommand
{
    Q_OBJECT

public:
    class Arguments : public ZoCommandArguments
    {
    public:
        bool on = false;
    };

    ZoCommentPopupTextStyleCommand(ZoCommandContext *p_context, int p_variant);
    ~ZoCommentPopupTextStyleCommand() override;

    int variant() const { return variantValue; }

protected:
    int execute() override;

private:
    const int variantValue;
};

class ZoCommentPopupTextColorCommand : public ZoCommentFormattingCommand
{
    Q_OBJECT

public:
    class Arguments : public ZoCommandArguments
    {
    public:
        QColor color = Qt::black;
    };

    explicit ZoCommentPopupTextColorCommand(ZoCommandContext *p_context);
    ~ZoCommentPopupTextColorCommand() override;

protected:
    int execute() override;
};
