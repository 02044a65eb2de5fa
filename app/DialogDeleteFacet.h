// "面分削除": deletes the picked facets from their shape models.
#pragma once

#include "DialogModelTransform.h"

class CDialogDeleteFacet : public CDialogModelTransform {
    Q_OBJECT
public:
    static constexpr int IDD = 405;

    explicit CDialogDeleteFacet(QWidget* parent = nullptr);

protected:
    void OnOK() override;
};
