// Reading a model file through a reader plug-in, as the import and the tool
// parts both do: the progress dialog, the plug-in's call and its messages.
#pragma once

#include "PluginHost.h"
#include "core/PluginModel.h"

#include <QByteArray>
#include <QString>

class CQvModel;
class QWidget;

// The headlines of the read messages.
inline constexpr const char* kReadFailed = "ファイル読み込み失敗";
inline constexpr const char* kReadPluginFailed = "ファイル読み込み失敗（読み込みプラグイン内で読み込み失敗）";
inline constexpr const char* kReadPluginData =
    "ファイル読み込み失敗（読み込みプラグインで読み込んだデータが正しくありません。）";

// Makes a new current progress dialog over `owner`, showing `path`.
void OpenProgress(QWidget* owner, const QString& path);

// Frees a block's memory whatever the plug-in left in it.
struct PluginModelScope {
    PluginModel block{};
    ~PluginModelScope() { FreePluginModel(&block); }
};

enum class PluginLoadResult {
    Loaded,     // the model holds the file's contents
    Cancelled,  // the plug-in or the conversion gave 0: the user cancelled, or the
                // program is asked to end (nothing shown, the model empty)
    Failed,     // reported with its message; the model may hold part of the file
};

// Reads `longPath` (`path`: its bytes for the plug-in) with `loader` into
// an empty `model` under a progress dialog over `owner`.
PluginLoadResult LoadModelWithPlugin(const PluginLoaderRecord& loader, const QString& longPath,
                                     const QByteArray& path, CQvModel& model, QWidget* owner);
