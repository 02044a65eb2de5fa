/*
 * Carries models between plain vectors and the global memory blocks that plug-ins exchange. A load
 * calls the plug-in's export, copies the block out, tries the program's own conversion on it and
 * frees it; a save builds a block, passes it on and frees it. The progress log is static state
 * shared by all tests, so it has to be reset before each load whose calls are checked. The rest
 * makes scratch files and little-endian bytes for them.
 */
#include "ModelPluginHarness.h"

#include "core/PluginModelConversion.h"
#include "platform/GlobalMemory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

using LoadModelFn = int(VESK_CALL*)(const char*, ProgressCallbackProc, PluginModel*);
using SaveModelFn = int(VESK_CALL*)(const char*, ProgressCallbackProc, const PluginModel*);

// Copies `count` elements out of a block. With a count of 0 the handle is not touched, so it may
// be null. The checks are EXPECT because ASSERT needs a function returning void; if the lock gives
// null, the result is `count` zero elements.
template <typename T>
std::vector<T> CopyOut(HGLOBAL handle, std::size_t count)
{
    std::vector<T> out(count);
    if (count == 0)
        return out;
    // This has to come before GlobalLock, which raises the lock count itself.
    EXPECT_EQ(GlobalFlags(handle) & GMEM_LOCKCOUNT, 0u) << "a block came locked";
    const void* data = GlobalLock(handle);
    EXPECT_NE(data, nullptr);
    EXPECT_GE(GlobalSize(handle), count * sizeof(T));
    if (data)
        std::memcpy(out.data(), data, count * sizeof(T));
    GlobalUnlock(handle);
    return out;
}

TestModel CopyModel(const PluginModel& block)
{
    TestModel model;
    // The count is widened before the multiplication, which could wrap in 32 bits: 3 * 0x55555556
    // would come out as 2.
    model.vertices = CopyOut<float>(block.vertices, 3 * std::size_t{block.vertexCount});
    model.normals = CopyOut<float>(block.normals, 3 * std::size_t{block.normalCount});
    model.triangles = CopyOut<std::int32_t>(block.triangles, 6 * std::size_t{block.triangleCount});
    for (const PluginGroup& record : CopyOut<PluginGroup>(block.groups, block.groupCount)) {
        TestGroup group;
        std::vector<char> name = CopyOut<char>(record.name, kPluginNameBytes);
        // strnlen stops at the end of the field, so a name that fills it without a zero byte is
        // still read within bounds.
        group.name.assign(name.data(), strnlen(name.data(), name.size()));
        group.indices = CopyOut<std::int32_t>(record.indices, record.indexCount);
        std::copy_n(record.ambient, 4, group.ambient.begin());
        std::copy_n(record.diffuse, 4, group.diffuse.begin());
        std::copy_n(record.specular, 4, group.specular.begin());
        group.shininess = record.shininess;
        model.groups.push_back(group);
    }
    return model;
}

bool IsZero(const PluginModel& block)
{
    return block.vertexCount == 0 && !block.vertices && block.normalCount == 0 &&
           !block.normals && block.triangleCount == 0 && !block.triangles &&
           block.groupCount == 0 && !block.groups;
}

// Returns void so that ASSERT can leave it early. The array pointers come from AllocPluginModel
// and may be written only until the unlock at the end.
void BuildBlock(const TestModel& model, PluginModel& block)
{
    float* vertices;
    float* normals;
    std::int32_t* triangles;
    PluginGroup* groups;
    ASSERT_EQ(AllocPluginModel(&block, static_cast<std::uint32_t>(model.vertices.size() / 3),
                               &vertices, static_cast<std::uint32_t>(model.normals.size() / 3),
                               &normals, static_cast<std::uint32_t>(model.TriangleCount()),
                               &triangles, static_cast<std::uint32_t>(model.groups.size()), &groups),
              1);
    std::copy(model.vertices.begin(), model.vertices.end(), vertices);
    std::copy(model.normals.begin(), model.normals.end(), normals);
    std::copy(model.triangles.begin(), model.triangles.end(), triangles);
    for (std::size_t g = 0; g < model.groups.size(); ++g) {
        const TestGroup& group = model.groups[g];
        char* name;
        std::int32_t* indices;
        ASSERT_EQ(InitPluginGroup(&groups[g], &name,
                                  static_cast<std::uint32_t>(group.indices.size()), &indices),
                  1);
        // Longer names are cut to kPluginNameBytes - 1 bytes; strncpy fills up shorter ones with
        // zeros.
        std::strncpy(name, group.name.c_str(), kPluginNameBytes - 1);
        std::copy(group.indices.begin(), group.indices.end(), indices);
        std::copy(group.ambient.begin(), group.ambient.end(), groups[g].ambient);
        std::copy(group.diffuse.begin(), group.diffuse.end(), groups[g].diffuse);
        std::copy(group.specular.begin(), group.specular.end(), groups[g].specular);
        groups[g].shininess = group.shininess;
    }
    UnlockPluginModel(&block);
}

}  // namespace

std::vector<std::string> TestModel::GroupNames() const
{
    std::vector<std::string> names;
    for (const TestGroup& group : groups)
        names.push_back(group.name);
    return names;
}

ModelPlugin::ModelPlugin(const std::string& name)
{
    std::string wanted = std::string(VESK_PLUGIN_DIR) + "/" + name + "." + ModuleExtension();
    // The module is loaded only if the folder listing has exactly this path; otherwise module_
    // stays null and Loaded() is false.
    for (const std::string& path : ListModuleFiles(VESK_PLUGIN_DIR, false)) {
        if (path == wanted)
            module_ = LoadModule(path);
    }
}

ModelPlugin::~ModelPlugin()
{
    FreeModule(module_);
}

// Returns the plug-in's own result, or -2 if the export is missing, a value the tests do not
// expect from a plug-in. `model` is written only on 1 and otherwise keeps what it held.
int ModelPlugin::Load(const std::string& path, TestModel& model, ProgressCallbackProc callback,
                      LoadBudget* budget) const
{
    auto load = reinterpret_cast<LoadModelFn>(Export("LoadModel"));
    EXPECT_NE(load, nullptr);
    if (!load)
        return -2;
    PluginModel block{};
    int result;
    {
        // The inner block ends the scope right after the call, so the copy and the conversion
        // below run outside it.
        const LoadBudget::Scope scope(budget);
        result = load(path.c_str(), callback, &block);
    }
    if (result == 1) {
        model = CopyModel(block);
        CQvModel converted;
        EXPECT_EQ(PluginModelToModel(&block, &converted), 1) << "the program refuses the block";
    } else if (result == 0) {
        EXPECT_TRUE(IsZero(block)) << "a cancelled load handed something over";
    }
    // Runs for every result. The block started zeroed, so a load that left it alone leaves only
    // null handles here.
    FreePluginModel(&block);
    return result;
}

int ModelPlugin::Save(const std::string& path, const TestModel& model,
                      ProgressCallbackProc callback) const
{
    auto save = reinterpret_cast<SaveModelFn>(Export("SaveModel"));
    EXPECT_NE(save, nullptr);
    if (!save)
        return -2;
    PluginModel block{};
    BuildBlock(model, block);
    int result = save(path.c_str(), callback, &block);
    FreePluginModel(&block);
    return result;
}

// The callback is a plain function without a context argument, so what it records has to be
// static.
std::vector<std::pair<int, int>> ProgressLog::calls;
int ProgressLog::cancelAt = -1;

void ProgressLog::Reset(int cancelAtCall)
{
    calls.clear();
    cancelAt = cancelAtCall;
}

int VESK_CALL ProgressLog::Callback(int current, int total)
{
    calls.emplace_back(current, total);
    // The call has just been added, so its 0-based number is the size less one: with cancelAt 1,
    // the second call makes the size 2 and answers 0.
    return static_cast<int>(calls.size()) - 1 == cancelAt ? 0 : 1;
}

ScratchFolder::ScratchFolder()
{
    static std::atomic<int> serial{0};
    // The process id keeps test programs running side by side apart, the serial number the folders
    // within one. A reused id could meet an old folder, hence the removal first.
    dir_ = std::filesystem::temp_directory_path() /
           ("vesk-modelplugins-" + std::to_string(getpid()) + "-" + std::to_string(serial++));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
}

ScratchFolder::~ScratchFolder()
{
    std::filesystem::remove_all(dir_);
}

std::string ScratchFolder::Write(const std::string& name, const std::string& bytes) const
{
    std::string path = Path(name);
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is returned. Binary mode keeps line ends as given.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

std::string ScratchFolder::Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string FixturePath(const std::string& name)
{
    return std::string(VESK_TEST_DATA_DIR) + "/models/" + name;
}

std::string U16(std::uint16_t value)
{
    // The braces build the string from a list of characters, so zero bytes are kept: 0x0102 gives
    // 02 01.
    return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

std::string U32(std::uint32_t value)
{
    return U16(static_cast<std::uint16_t>(value & 0xFFFF)) +
           U16(static_cast<std::uint16_t>(value >> 16));
}

std::string F32(float value)
{
    std::uint32_t bits;
    // Copies the bit pattern instead of converting the value: 1.0f is 0x3F800000 and is written 00
    // 00 80 3F.
    std::memcpy(&bits, &value, sizeof bits);
    return U32(bits);
}
