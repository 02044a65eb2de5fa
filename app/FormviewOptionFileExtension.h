// Option page 385: the extensions the program opens (the NC extensions in
// the NC edition, then those of the model readers), sorted, with the ones
// associated with the program selected. Applying associates the newly
// selected ones and takes the program off the newly unselected ones; when
// the open command named another program, every listed extension is set one
// way or the other. The options dialog makes and applies this page without
// listing it, so it is never shown and applying it finds no change.
#pragma once

#include "SettingsPage.h"

#include <QStringList>

#include <vector>

class CVesk3DView;
class QListWidget;

class CFormviewOptionFileExtension : public CSettingsPage {
    Q_OBJECT
public:
    static constexpr int IDD = 385;
    // `programPath`: the program the open command should run.
    CFormviewOptionFileExtension(const CVesk3DView& view, bool ncEdition, const QString& programPath,
                                 QWidget* parent);

    bool UpdateData(bool) override { return true; }
    void ApplySettings(bool ok) override;

    QListWidget* List() const { return m_list; }
    // The listed extensions: `ncExtensions`, then every token of each reader's
    // patterns (cut to 255 characters, split at blanks, ";", "*" and line
    // ends) that begins with "."; sorted without case (then with case), twins kept.
    static QStringList ListedExtensions(const QStringList& ncExtensions, const QStringList& readerPatterns);

private:
    QString m_programPath;
    QString m_progId;                  // the product title
    std::vector<int> m_loadedStates;   // 1 selected, 0 not, in list order, as loaded
    QListWidget* m_list;               // 1202
};
