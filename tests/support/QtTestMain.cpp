// main() for suites that need a QApplication (and so a display).
#include "PinLoadedLibraries.h"

#include <QApplication>
#include <clocale>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    int result = RUN_ALL_TESTS();
    PinLoadedLibraries();
    return result;
}
