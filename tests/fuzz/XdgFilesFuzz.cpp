// The libFuzzer target of the freedesktop files the file associations read:
// the input is loaded as a key file (mimeapps.list, a desktop entry) and
// read and edited as they are (a type's lists, the Exec program, a new group,
// a dropped key), and read as the program's own MIME package.
#include "FuzzScratch.h"
#include "app/DesktopEntryValue.h"
#include "app/MimePackage.h"
#include "app/XdgKeyFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = WriteScratchFile("mimeapps.list", data, size);
    CXdgKeyFile file;
    if (file.Load(QString::fromStdString(path))) {
        const QString defaults = QStringLiteral("Default Applications");
        const QString type = QStringLiteral("application/x-netcdf");
        QStringList ids = file.List(defaults, type);
        ids.prepend(QStringLiteral("VeskNcViewer.desktop"));
        file.SetList(defaults, type, ids);
        file.SetList(QStringLiteral("Added Associations"), type, {});
        file.SetValue(QStringLiteral("New Group"), QStringLiteral("key"), QStringLiteral("value"));
        file.RemoveKey(QStringLiteral("Removed Associations"), type);
        if (const auto exec = file.Value(QStringLiteral("Desktop Entry"), QStringLiteral("Exec")))
            if (const auto program = ExecProgram(*exec))
                QuoteExecProgram(*program);
        file.Content();
    }
    MimePackageTypeOf(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)),
                      QStringLiteral("*.ncd"));
    return 0;
}
