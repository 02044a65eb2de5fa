// "モデル位置": the offset a model is drawn shifted by while the manager's
// "MovementRendering" is on.
#pragma once

#include "DialogRenderingObjectNumbers.h"

class CRenderingObjectModel;

class CDialogRenderingObjectModelPosition : public CDialogRenderingObjectNumbers {
    Q_OBJECT
public:
    static constexpr int IDD = 363;
    explicit CDialogRenderingObjectModelPosition(CRenderingObject* object);

protected:
    // With "MovementRendering" off, first asks whether to turn it on: Cancel
    // stops, Yes turns it on, No leaves it off; then stores the offset.
    bool ApplyNumbers(const std::vector<float>& numbers) override;
    void OnDestroy() override;

private:
    CRenderingObjectModel*
        m_model;  // null when the object is no model, and once the window is gone
};
