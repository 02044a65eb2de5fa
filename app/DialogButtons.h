// The push buttons the dialogs make alike: command buttons named after their
// control ids, the "OK" (default) and "ｷｬﾝｾﾙ" pair of the modal dialogs and the
// "適用" (default) and "閉じる" pair of the modeless ones, and the tab dialogs'
// lone "閉じる".
#pragma once

class QDialog;
class QPushButton;
class QTabWidget;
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

// The layout of the tab dialogs: an empty tab control (1264) over "閉じる" (2)
// alone, the default: reject(), so Enter closes the dialog too. Returns the
// tab control.
QTabWidget* LayOutTabsOverCloseButton(QDialog* dialog);
