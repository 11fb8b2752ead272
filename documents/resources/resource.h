// The resource record: one named media item of a game, its bytes and what they decode to.
#pragma once

#include "documents/base/ValueForms.h"
#include "documents/resources/WebPClip.h"
#include "engine/gfx/Mesh.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture2D.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <vector>

namespace engine {
class VideoClip;
}

namespace networkLayer {

enum class resourceType : std::int32_t {
    UNDEFINED = 0,
    IMAGE_PNG = 1,
    IMAGE_JPG = 2,
    TEXTURE_DXT1 = 3,
    TEXTURE_DXT5 = 4,
    SOUND_WAV = 5,
    SOUND_MP3 = 6,
    SOUND_OGG = 7,
    COLOR = 8,
    MESH = 9,
    MESH_CTM = 10,
    MESH_TEXTURE = 11,
    VIDEO_WEBM = 12,
    VIDEO_CLIP = 13,
    WEBP = 14,
};

// Element "resource"; attributes in writer order: type, readOnly, name, gameName,
// description, data (Base64, only when bytes are present), sliceLeft, sliceTop,
// sliceRight, sliceBottom, color. The decoded objects are never written.
//
// Reading: readOnly is read direct; type, the borders and color guarded; a data value that
// is not Base64 rejects the whole record.
//
// The decoded objects belong to the record: clearing a slot or dropping the record
// releases them. They are shared pointers so that a widget still showing one keeps it
// alive rather than dangling; the WebP clip in particular is held by its players too.
class resource {
public:
    resource() = default;

    std::unique_ptr<pugi::xml_document> ToXml() const;
    void AppendToXmlNode(pugi::xml_node parent) const;
    void ToXmlNode(pugi::xml_node element) const;
    // None for no document or a root element of another name.
    static std::unique_ptr<resource> FromXml(const pugi::xml_document* document);
    static std::unique_ptr<resource> FromXml(const pugi::xml_document& document);
    // None for an empty node, an element of another name or a data value that is not Base64.
    static std::unique_ptr<resource> FromXml(const pugi::xml_node& node);

    // Decodes the bytes by type into the matching slot; true when the resource is ready for
    // use. Main thread only. PNG and JPEG (by signature, whatever the declared image kind)
    // become a sprite over the whole texture with the clamped 9-slice border, centre pivot
    // and 100 pixels per unit; MESH is OBJ text, MESH_CTM an OpenCTM file; MESH_TEXTURE
    // becomes a texture; WEBP a shared clip; VIDEO_WEBM is written to the data folder as
    // the name plus ".webm" and keeps its bytes; COLOR is ready as it is. Every failure
    // gives false with one log line and leaves the record as it was.
    bool postProcess();
    // As above, with the folder that videos are written to.
    bool postProcess(const std::filesystem::path& dataFolder);

    // Where postProcess() writes videos: the app sets this to the platform's data folder
    // at start-up. Without it, video resources are refused.
    using DataFolderProvider = std::function<std::filesystem::path()>;
    static void setDataFolderProvider(DataFolderProvider provider);

    std::optional<std::string> name;
    std::optional<std::string> gameName;
    resourceType type { resourceType::UNDEFINED };
    bool readOnly { false };
    std::optional<std::string> description;
    std::optional<std::vector<std::uint8_t>> data;
    std::int32_t sliceLeft { 0 };
    std::int32_t sliceTop { 0 };
    std::int32_t sliceRight { 0 };
    std::int32_t sliceBottom { 0 };
    documents::Color color;
    std::shared_ptr<engine::Sprite> sprite;
    std::shared_ptr<engine::Mesh> holderMesh;
    std::shared_ptr<engine::Texture2D> texture;
    std::shared_ptr<engine::VideoClip> videoClip;
    std::shared_ptr<WebPClip> webPClip;

private:
    bool hasBytes() const { return data && !data->empty(); }
    // The bytes decoded into a new texture, named after the record; null, logged, on failure.
    std::shared_ptr<engine::Texture2D> loadTexture(int placeholderSize) const;
    bool decodeImage();
    bool decodeObj();
    bool decodeCtm();
    bool decodeMeshTexture();
    bool decodeWebP();
    bool writeVideo(const std::filesystem::path& dataFolder);
    void fail(const std::string& why) const;
};

} // namespace networkLayer
