/*
 * Lists file extensions and ties the selected ones to the program. The constructor gathers the
 * list, selects what is associated at present and records that state for each row; ApplySettings
 * compares the selection with the record to find what to change. Rows and m_loadedStates share one
 * index, so the list must keep its order and length after construction.
 */
#include "FormviewOptionFileExtension.h"

#include "FileAssociation.h"
#include "Vesk3DApp.h"
#include "Vesk3DView.h"

#include <QListWidget>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A reader's patterns text is read into a buffer of 256 characters.
constexpr qsizetype kMaxPatternsLength = 255;

// Case only breaks ties, so ".STL" and ".stl" stand side by side, capitals first, instead of being
// parted by the other extensions.
bool ListOrder(const QString& a, const QString& b)
{
    const int folded = a.compare(b, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : a < b;
}

}  // namespace

QStringList CFormviewOptionFileExtension::ListedExtensions(const QStringList& ncExtensions,
                                                           const QStringList& readerPatterns)
{
    // A run of delimiters counts as one cut: "*.igs;*.iges abc" gives ".igs", ".iges" and "abc",
    // and the last is dropped for want of a leading dot.
    static const QRegularExpression delimiters(QStringLiteral("[ ;*\r\n]+"));
    QStringList extensions = ncExtensions;
    for (const QString& patterns : readerPatterns)
        for (const QString& token : patterns.left(kMaxPatternsLength).split(delimiters, Qt::SkipEmptyParts))
            if (token.startsWith(u'.'))
                extensions.append(token);
    std::stable_sort(extensions.begin(), extensions.end(), ListOrder);
    return extensions;
}

CFormviewOptionFileExtension::CFormviewOptionFileExtension(const CVesk3DView& view, bool ncEdition,
                                                           const QString& programPath, QWidget* parent)
    : CSettingsPage(IDD, parent),
      m_programPath(programPath),
      m_progId(CVesk3DApp::GetProductName()),
      m_list(new QListWidget(this))
{
    m_list->setObjectName(QStringLiteral("c1202"));
    m_list->setSelectionMode(QAbstractItemView::MultiSelection);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);

    QStringList readerPatterns;
    for (const PluginLoaderRecord& loader : view.Plugins().Loaders())
        readerPatterns.append(loader.patterns);
    m_list->addItems(ListedExtensions(ncEdition ? view.NcExtensions : QStringList(), readerPatterns));
    // An association alone does not select a row: unless the open command also runs this program,
    // every row starts unselected.
    const bool registered = IsOpenCommandRegistered(m_progId, m_programPath);
    for (int i = 0; i < m_list->count(); ++i) {
        const bool selected = registered && IsExtensionAssociated(m_list->item(i)->text(), m_progId);
        m_list->item(i)->setSelected(selected);
        m_loadedStates.push_back(selected ? 1 : 0);
    }
}

void CFormviewOptionFileExtension::ApplySettings(bool ok)
{
    if (!ok)
        return;
    const auto changed = [this](int i) { return (m_list->item(i)->isSelected() ? 1 : 0) != m_loadedStates[i]; };
    bool anyChange = false;
    for (int i = 0; i < m_list->count(); ++i)
        anyChange = anyChange || changed(i);
    // Without a change nothing is registered, so an open command that names another program stays
    // as it is.
    if (!anyChange)
        return;
    // Must be asked before the command is registered on the next line, because the loop needs the
    // earlier state: if it was not registered, unchanged rows are set as well.
    const bool wasRegistered = IsOpenCommandRegistered(m_progId, m_programPath);
    RegisterOpenCommand(m_progId, m_programPath);
    // A failed step leaves its extension as it was; the others go on.
    for (int i = 0; i < m_list->count(); ++i) {
        if (wasRegistered && !changed(i))
            continue;
        const QString extension = m_list->item(i)->text();
        if (m_list->item(i)->isSelected())
            AssociateExtension(extension, m_progId);
        else
            UnassociateExtension(extension, m_progId);
    }
    // Sent once after the loop, when all the extensions have been handled, not once for each.
    NotifyAssociationsChanged();
}
