// "頂点法線平均化": gives the picked model smooth vertex normals, averaged
// across edges whose faces meet at less than the angle typed in; under flat
// shading it first offers to switch to smooth shading.
#pragma once

#include "DialogModelTransform.h"

class CDialogAverageVertexNormal : public CDialogModelTransform {
    Q_OBJECT
public:
    static constexpr int IDD = 338;
    static constexpr const char* kFlatShadingQuestion =
        "シェーディングモードがフラットシェーディングになっています。\nスムースシェーディングに変更しますか？";

    explicit CDialogAverageVertexNormal(QWidget* parent = nullptr);

protected:
    void OnOK() override;

private:
    float m_maxAngle = 30.0f;  // degrees
    QLineEdit* m_edit;         // 1181
};
