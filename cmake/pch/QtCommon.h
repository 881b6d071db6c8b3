// Precompiled for every library target: the standard and Qt headers nearly every file includes.
#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPainter>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <QWidget>
