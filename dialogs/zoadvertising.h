// The advert scheduler behind the start page banner and the side-menu strip. One per
// application, created by the application on first request.
#pragma once

#include <QObject>

class ZoAdvertising : public QObject
{
    Q_OBJECT

public:
    ZoAdvertising();
    ~ZoAdvertising() override;
};
