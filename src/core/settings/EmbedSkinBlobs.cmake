# Writes the nine skin blobs into a C++ source as byte arrays, so a build without Qt's
# resources carries them too. Run by the build: cmake -DFOLDER=<assets files> -DOUTPUT=<file>
# -P EmbedSkinBlobs.cmake. The names are the blob names of core/settings/SkinSchemes.h.
set(names grey-white black compact blue red blue-violet pure green wood)
set(arrays "")
set(rows "")
set(index 0)
foreach(name IN LISTS names)
    file(READ "${FOLDER}/skins/${name}.she" hex HEX)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n    " bytes "${bytes}")
    string(APPEND arrays "const unsigned char kBlob${index}[] = {\n    ${bytes}};\n")
    string(APPEND rows "    {\"skins/${name}.she\", kBlob${index}, sizeof kBlob${index}},\n")
    math(EXPR index "${index} + 1")
endforeach()
file(WRITE "${OUTPUT}.new" "// Written by src/core/settings/EmbedSkinBlobs.cmake from src/assets/files/skins/.
// clang-format off
#include \"core/settings/SkinBlobs.h\"

#include <cstring>

namespace {

${arrays}
struct Row {
    const char* name;
    const unsigned char* bytes;
    std::size_t size;
};

const Row kRows[] = {
${rows}};

} // namespace

std::string_view skinBlob(const char* blobName) {
    for (const Row& row : kRows) {
        if (std::strcmp(row.name, blobName) == 0) {
            return {reinterpret_cast<const char*>(row.bytes), row.size};
        }
    }
    return {};
}
")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
