#include "MainFrame.h"

#include "core/ProductEdition.h"

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(QString::fromUtf8(ProductTitle()));
    resize(1024, 768);
}
