// CDialogPickObjectDecision: "ピックオブジェクト決定", shown by the main view
// when one click hit several things: "次" and "前" (and the wheel) step the
// highlighted candidate, "決定" (and the middle button) takes it as a pick,
// "ｷｬﾝｾﾙ" drops it. Made once with the view and only ever hidden.
#pragma once

#include <QDialog>

class CVesk3DView;

class CDialogPickObjectDecision : public QDialog {
    Q_OBJECT
public:
    static constexpr int IDD = 349;
    explicit CDialogPickObjectDecision(CVesk3DView* view);

    // "決定": the candidate goes to the pick list (an equal pick there is
    // removed instead); then the dialog hides.
    void accept() override;
    // "ｷｬﾝｾﾙ", Escape, the close box: the candidate is dropped and the dialog hides.
    void reject() override;
    void OnBnClickedNext();
    void OnBnClickedPrevious();

protected:
    // The wheel acts as over the main view, which steps the candidates.
    void wheelEvent(QWheelEvent* event) override;

private:
    CVesk3DView* m_view;  // the parent
};
