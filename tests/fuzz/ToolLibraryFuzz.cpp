// The libFuzzer target of the tool library reader: the input is written to a
// private temporary file and read as the library dialog reads a library or
// an import. Every tool read is written back as the save writes it (in the
// encoding it was read in; a CP932 library holding a character CP932 lacks
// is not saved) and read again: the names and file names must come back as
// they were, whatever quotes, commas, blanks and code-page bytes they hold.
#include "FuzzScratch.h"
#include "app/ToolLibraryCsv.h"

#include <QString>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = WriteScratchFile("tools.csv", data, size);
    std::vector<CToolModelSetting> tools;
    ToolLibraryEncoding encoding = ToolLibraryEncoding::kCp932;
    if (!ReadToolLibraryCsv(QString::fromStdString(path), tools, &encoding))
        return 0;
    const std::optional<QByteArray> saved = ToolLibraryCsvBytes(tools, encoding);
    if (!saved)
        return 0;
    std::vector<CToolModelSetting> again;
    if (!ParseToolLibraryCsv(*saved, QStringLiteral("/library"), again) || again.size() != tools.size())
        std::abort();
    for (std::size_t i = 0; i < tools.size(); ++i) {
        const CToolModelSetting& a = tools[i];
        const CToolModelSetting& b = again[i];
        if (a.ToolName != b.ToolName || a.ToolFileName != b.ToolFileName || a.ShankFileName != b.ShankFileName ||
            a.HolderFileName != b.HolderFileName)
            std::abort();
    }
    return 0;
}
