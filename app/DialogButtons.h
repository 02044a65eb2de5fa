// The push buttons the dialogs make alike: command buttons named after their
// control ids, and the "OK" (default) and "ｷｬﾝｾﾙ" pair of the modal dialogs.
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
