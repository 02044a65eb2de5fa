/*
 * Wraps a report text field in a window and fills it from the object's name and information text.
 * The object is read only in the constructor, so a later change to it doesn't show in an open
 * dialog.
 */
#include "DialogRenderingObjectProperty.h"

#include "ReportTextField.h"

#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <QVBoxLayout>

CDialogRenderingObjectProperty::CDialogRenderingObjectProperty(CRenderingObject* object)
    : CDialogRenderingObject(IDD, object), m_text(MakeReportTextField(this))
{
    m_text->setObjectName(QStringLiteral("c1181"));
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // One tab stop every four average characters.
    m_text->setTabStopDistance(4 * QFontMetricsF(m_text->font()).averageCharWidth());
    auto* layout = new QVBoxLayout(this);
    // The one-pixel margins leave nearly the whole window to the text.
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(m_text);
    setWindowTitle(object->GetName());
    ShowReportText(m_text, object->GetInformation());
    resize(360, 240);
}
