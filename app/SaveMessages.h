// The program's messages about saves: a save that just failed, and the
// copies of old contents left by saves that never finished.
#pragma once

class QString;
class QWidget;

// Shows the message of the save of `path` that just failed, from what the
// save noted (platform/SaveFailure.h): "ファイル保存失敗", with the reason
// where a file written in place is concerned (its old contents written back,
// left in a copy, or not copied aside), then the file that failed (else
// `path`) and, one a line, each copy left or each folder that could not take
// one.
void ShowSaveFailure(const QString& path, QWidget* parent);

// Names, in one message box, each file whose save never finished with the
// copy of its old contents (platform/KeptCopies.h), once: a later call
// does not name it again. Nothing is written back; no box when there is none.
void ReportUnfinishedSaves(QWidget* parent);
