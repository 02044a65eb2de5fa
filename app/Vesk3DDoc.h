// The document: it holds nothing; the scene lives in the managers.
#pragma once

#include <QObject>

class CVesk3DDoc : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
};
