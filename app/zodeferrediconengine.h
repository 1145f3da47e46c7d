// An icon engine that reads its drawing the first time the icon is drawn, measured or asked
// about, and from then on answers as the icon loadIcon gives.
#pragma once

#include <QIcon>
#include <QIconEngine>
#include <QString>

class ZoDeferredIconEngine : public QIconEngine
{
public:
    // p_path as loadIcon takes it.
    explicit ZoDeferredIconEngine(const QString &p_path);
    ~ZoDeferredIconEngine() override;

    bool isLoaded() const { return loaded; }

    void paint(QPainter *p_painter, const QRect &p_rect, QIcon::Mode p_mode, QIcon::State p_state) override;
    QSize actualSize(const QSize &p_size, QIcon::Mode p_mode, QIcon::State p_state) override;
    QPixmap pixmap(const QSize &p_size, QIcon::Mode p_mode, QIcon::State p_state) override;
    void addPixmap(const QPixmap &p_pixmap, QIcon::Mode p_mode, QIcon::State p_state) override;
    void addFile(const QString &p_fileName, const QSize &p_size, QIcon::Mode p_mode, QIcon::State p_state) override;
    QString key() const override;
    QIconEngine *clone() const override;
    QList<QSize> availableSizes(QIcon::Mode p_mode, QIcon::State p_state) const override;
    QString iconName() const override;
    void virtual_hook(int p_id, void *p_data) override;

private:
    ZoDeferredIconEngine(const ZoDeferredIconEngine &p_other) = default;
    QIcon &icon() const;

    QString path;
    mutable QIcon real;
    mutable bool loaded = false;
};
