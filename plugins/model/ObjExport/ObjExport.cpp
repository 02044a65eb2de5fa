// ObjExport: writes a model as a Wavefront OBJ file with an MTL file beside it.
#include "ObjWriter.h"
#include "plugins/model/common/PluginEntry.h"
#include "plugins/model/common/WorkModelConversion.h"
#include "platform/SaveFailure.h"

#include <string>

namespace {

// The material file beside `objPath` as named (a link's name, not its
// target's): the same folder and name, the extension "mtl". Its name alone
// goes into the OBJ file.
struct MtlPaths {
    std::string path;
    std::string name;
};

MtlPaths MtlPathsFor(std::string_view objPath)
{
    std::size_t slash = objPath.rfind('/');
    std::size_t nameAt = slash == std::string_view::npos ? 0 : slash + 1;
    std::string_view name = objPath.substr(nameAt);
    name = name.substr(0, name.rfind('.'));
    std::string mtlName = std::string(name) + ".mtl";
    return {std::string(objPath.substr(0, nameAt)) + mtlName, mtlName};
}

// Both files are put in place together, the material file first, and only
// when both were written whole: after a failure or a cancel both old files
// are as they were (one written in place gets its old contents back), except
// where the file system cannot swap two names: there a material file already
// renamed into place stays (platform/ReplacementFile.h). A model file that
// would be its own material file (named "mtl" in any case, which a file
// system blind to case also takes for the material file, or reached from it
// through a link) is refused before anything is written.
int SaveObjAndMtl(const char* path, ProgressCallbackProc callback, const PluginModel* model)
{
    if (HasExtension(path, ".mtl")) {
        NoteFailedFile(path);
        return -1;
    }
    OutputFile obj;
    if (!obj.Open(path))
        return -1;
    MtlPaths mtl = MtlPathsFor(path);
    OutputFile mtlFile;
    if (!mtlFile.Open(mtl.path.c_str()))
        return -1;
    if (mtlFile.SameFileAs(obj)) {
        NoteFailedFile(path);
        return -1;
    }
    WorkModel work;
    int result = PluginModelToWorkModel(model, work);
    if (result != 1)
        return result;
    result = WriteObjFile(obj, callback, work, mtl.name);
    if (result != 1)
        return result;
    WriteMtlFile(mtlFile, work);
    return OutputFile::CommitBoth(mtlFile, obj) ? 1 : -1;
}

}  // namespace

VESK_MODEL_WRITER_EXPORTS(kObjFormat)

VESK_EXPORT int VESK_CALL SaveModel(const char* path, ProgressCallbackProc callback,
                                    const PluginModel* model)
{
    if (!path || !model)
        return -1;
    return NoThrow([&] { return SaveObjAndMtl(path, callback, model); });
}
