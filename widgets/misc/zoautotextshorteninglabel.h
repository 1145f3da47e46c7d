// A one-line label that shortens its text with "..." to its width, keeping a suffix
// whole; says whether it had to shorten.
#pragma once

#include <QWidget>

class ZoAutoTextShorteningLabel : public QWidget
{
    Q_OBJECT

public:
    explicit ZoAutoTextShorteningLabel(QWidget *p_parent = nullptr);
    ZoAutoTextShorteningLabel(const QString &p_text, QWidget *p_parent = nullptr);
    ~ZoAutoTextShorteningLabel() override;

    void setText(const QString &p_text);
    QString text() const { return labelText; }
    void setSuffixText(const QString &p_suffix);
    QString suffixText() const { return suffix; }
    void setAlignment(Qt::Alignment p_alignment);
    Qt::Alignment alignment() const { return textAlignment; }
    // Whether the last paint showed less than text and suffix.
    bool isTextShortened() const { return textShortened; }
    // The string the label shows at its present width.
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void sClicked();
    void sDoubleClicked();

protected:
    void paintEvent(QPaintEvent *p_event) override;
    void resizeEvent(QResizeEvent *p_event) override;
    void mouseReleaseEvent(QMouseEvent *p_event) override;
    void mouseDoubleClickEvent(QMouseEvent *p_event) override;

private:
    void refresh();

    QString labelText;
    QString suffix;
    Qt::Alignment textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool textShortened = false;
};
