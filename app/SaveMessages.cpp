/*
 * Turns the save records kept by the platform code into message boxes. One path explains the
 * failure that has just happened, the other lists saves left unfinished; both decode the stored
 * byte paths into QString and put each path on its own line.
 */
#include "SaveMessages.h"

#include "UserMessage.h"
#include "platform/KeptCopies.h"
#include "platform/SaveFailure.h"

#include <QFile>

#include <string>
#include <vector>

namespace {

const QString kLineBreak = QStringLiteral("\r\n");
const QString kCopyLabel = QStringLiteral("元の内容：");

QString Decoded(const std::string& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

// Each path on a line of its own after `label`.
QString LabelledLines(const QString& label, const std::vector<std::string>& paths)
{
    QString lines;
    for (const std::string& path : paths)
        lines += kLineBreak + label + Decoded(path);
    return lines;
}

// The message of the save of `path` that just failed.
QString SaveFailureText(const QString& path)
{
    // This reads the last failure noted, so the message has to be built before another save is
    // tried.
    const SaveFailure failure = LastSaveFailure();
    QString reason;
    QString lines;
    // The cases are exclusive and the first match wins: when copies were kept, their paths are
    // shown even if folders were noted too. With no match the message has no bracketed reason.
    if (!failure.keptCopies.empty()) {
        reason = QStringLiteral("元の内容を戻せませんでした");
        lines = LabelledLines(kCopyLabel, failure.keptCopies);
    } else if (!failure.copyFolders.empty()) {
        reason = QStringLiteral("元の内容を退避できませんでした");
        lines = LabelledLines(QStringLiteral("退避先："), failure.copyFolders);
    } else if (failure.givenBack) {
        reason = QStringLiteral("元の内容に戻しました");
    }
    QString text = QStringLiteral("ファイル保存失敗");
    if (!reason.isEmpty())
        text += QStringLiteral("（") + reason + QStringLiteral("）");
    // The file noted by the save is preferred, as it may differ from the path the caller asked
    // for.
    return text + kLineBreak + (failure.file.empty() ? path : Decoded(failure.file)) + lines;
}

}  // namespace

void ShowSaveFailure(const QString& path, QWidget* parent)
{
    ShowMessage(SaveFailureText(path), parent);
}

void ReportUnfinishedSaves(QWidget* parent)
{
    // Claiming takes the records, so they must be shown now; a later call will not return them.
    const std::vector<UnfinishedSave> saves = ClaimUnfinishedSaves();
    if (saves.empty())
        return;
    QString text = QStringLiteral("保存が完了しなかったファイルがあります。元の内容は次のファイルに残っています。");
    for (const UnfinishedSave& save : saves)
        text += kLineBreak + Decoded(save.file) + kLineBreak + kCopyLabel + Decoded(save.copy);
    ShowMessage(text, parent);
}
