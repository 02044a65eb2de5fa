// The modeless "工具モデル" dialog: open while the tool model is shown. It
// switches the tool's three parts on and off, reopens the tool library, and
// asks for the pick that places the tool. Closing it clears the tool model.
#pragma once

#include "PluginHost.h"
#include "QvDialogModeless.h"

#include <vector>

class QCheckBox;
class QLineEdit;

class CDialogToolModel : public CQvDialogModeless {
    Q_OBJECT
public:
    static constexpr int IDD = 374;
    // `loaders`: the reader plug-ins for the library's part files, kept by reference.
    explicit CDialogToolModel(const std::vector<PluginLoaderRecord>& loaders, QWidget* parent = nullptr);

protected:
    // The tool-model pick mode.
    void OnActivate() override;
    void OnDestroy() override;

private:
    void OnCheck();
    void OnToolLibrary();

    const std::vector<PluginLoaderRecord>& m_loaders;
    QCheckBox* m_checks[3];  // 1126 tip, 1127 shank, 1128 holder
    QLineEdit* m_name;       // 1200, read-only
};
