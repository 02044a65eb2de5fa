// CDialogExport: "エクスポート", saves the one picked model through a model
// writer chosen in a save dialog; it stays open for the next export.
#pragma once

#include "QvDialogModeless.h"

class CVesk3DView;

class CDialogExport : public CQvDialogModeless {
    Q_OBJECT
public:
    static constexpr int IDD = 343;
    explicit CDialogExport(QWidget* parent = nullptr);

protected:
    // "エクスポート" and Enter: the export of the picked model.
    void OnOK() override;
    void OnActivate() override;
    void OnDestroy() override;

private:
    // Asks for the file; an empty path when the user cancels.
    static QString AskExportPath(CVesk3DView& view);
};
