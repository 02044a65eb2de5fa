/*
 * Builds the read-only, non-wrapping field for reports and fills it with text whose line ends are
 * reduced to a single newline.
 */
#include "ReportTextField.h"

#include "scene/OGLJText.h"

#include <QFont>
#include <QPlainTextEdit>
#include <QTextCursor>

QFont ReportFont()
{
    QFont font(COGLJText::DefaultFaceName(), 9);
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

QPlainTextEdit* MakeReportTextField(QWidget* parent)
{
    auto* field = new QPlainTextEdit(parent);
    field->setReadOnly(true);
    field->setLineWrapMode(QPlainTextEdit::NoWrap);
    field->setFont(ReportFont());
    // palette() gives a copy to change, so the white base takes effect only through setPalette.
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, Qt::white);
    field->setPalette(palette);
    return field;
}

void ShowReportText(QPlainTextEdit* field, const QString& text)
{
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    field->setPlainText(shown);
    // Moving without keeping the anchor also drops the selection.
    field->moveCursor(QTextCursor::Start);
}
