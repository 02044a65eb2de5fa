// The push buttons the dialogs make alike: command buttons named after their
// control ids, the "OK" (default) and "ｷｬﾝｾﾙ" pair of the modal dialogs and the
// "適用" (default) and "閉じる" pair of the modeless ones.
#pragma once

class QDialog;
class QPushButton;
class QWidget;

// A button that Enter never presses: the dialog's Enter goes elsewhere.
QPushButton* CommandButton(int id, const char* text, QWidget* parent);

struct OkCancelButtons {
    QPushButton* Ok;      // 1, the default: accept()
    QPushButton* Cancel;  // 2: reject()
};
OkCancelButtons MakeOkCancelButtons(QDialog* dialog);

struct ApplyCloseButtons {
    QPushButton* Apply;  // 1, the default: accept(), which applies and stays open
    QPushButton* Close;  // 2: reject(), which closes
};
ApplyCloseButtons MakeApplyCloseButtons(QDialog* dialog);
