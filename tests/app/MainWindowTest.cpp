// The program's start and clean quit, with its own application object.
#include "app/MainFrame.h"
#include "app/Vesk3DApp.h"

#include <QTimer>
#include <clocale>
#include <cstring>
#include <gtest/gtest.h>

namespace {
// QApplication takes the count by reference and goes on using it and the argument array, so they
// have static storage and outlive the application object.
int g_argc = 1;
char g_arg0[] = "vesk_app_tests";
char* g_argv[] = {g_arg0, nullptr};
}  // namespace

TEST(Application, ShowsTitledMainWindowAndQuitsCleanly)
{
    CVesk3DApp app(g_argc, g_argv);
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    EXPECT_EQ(app.applicationName(), QString::fromUtf8(VESK_PRODUCT_TITLE));
    EXPECT_EQ(app.organizationName(), QStringLiteral("Quelm ORSTAVEN"));
    ASSERT_TRUE(app.InitInstance());
    ASSERT_NE(app.MainFrame(), nullptr);
    EXPECT_EQ(app.MainFrame()->windowTitle(), QString::fromUtf8(VESK_PRODUCT_TITLE));
    EXPECT_TRUE(app.MainFrame()->isVisible());
    // Queued now, the close runs once exec() is turning the event loop, which then ends because
    // the last window closed.
    QTimer::singleShot(0, app.MainFrame(), &QWidget::close);
    app.setQuitOnLastWindowClosed(true);
    EXPECT_EQ(app.exec(), 0);
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
